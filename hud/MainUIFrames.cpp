/*
 * Each node loads its layout, keeps plain pointers to the named children and takes its own size
 * from the background picture, so the layer that creates it can place it by content size.
 */
#include "hud/MainUIFrames.h"

#include "engine/ui/LayoutLoader.h"
#include "hud/HudPictures.h"

engine::RefPtr<MainUIChat> MainUIChat::createNode() { return hud::MakeInitialised<MainUIChat>(); }

bool MainUIChat::init() {
    auto root = engine::ui::LayoutLoader::createNode("Chat.csb");
    m_pBackGround = root->getChildByName("backGround");
    // The HUD layer centres the chat strip by this width, so the size has to be set before init
    // returns.
    if (m_pBackGround) setContentSize(m_pBackGround->getContentSize());
    addChild(root.get());
    return true;
}

engine::RefPtr<MainUIMap> MainUIMap::createNode() { return hud::MakeInitialised<MainUIMap>(); }

bool MainUIMap::init() {
    auto root = engine::ui::LayoutLoader::createNode("Map.csb");
    m_pFrame = root->getChildByName("kuangBg");
    m_pMapName = root->getChildByName("mapName");
    m_pCoords = root->getChildByName("coord_Text");
    m_pText = root->getChildByName("Text");
    m_pMapImage = root->getChildByName("mapImage");
    if (m_pMapImage) m_pMapImage->setTag(kMapImageTag);
    if (m_pFrame) setContentSize(m_pFrame->getContentSize());
    addChild(root.get());
    return true;
}

void MainUIMap::RefreshData() {
    m_sMapName.clear();
    m_nValue1 = m_nValue2 = 0;
}
