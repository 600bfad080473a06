#pragma once
// Layout files: the node trees of windows and panels, written as XML.
//
// A layout is asked for by its editor name ("Prompt.csb"); the loader reads
// "layout/Prompt.xml" through the search path (then "res/layout/Prompt.xml").
// A missing or malformed file logs one line and gives an empty node.
//
//   <UILayout>                          one root node element, then an
//     <Layout name="root" w="400" h="300">  optional <Timeline>
//       <Button name="btnClose" tag="100" x="380" y="280" picture="res/a.png"/>
//       <Repeat count="46" columns="6" x="10" y="250" dx="60" dy="-60"
//               name="item_%d" tag="%d" start="0">
//         <ImageView picture="res/cell.png" w="56" h="56"><Sprite name="icon"/></ImageView>
//       </Repeat>
//     </Layout>
//     <Timeline fps="60" duration="60"> ... </Timeline>
//   </UILayout>
//
// Node elements (the element name is the type): Node, Sprite, Layout, Button,
// Text, TextAtlas, TextField, ImageView, LoadingBar, Slider, CheckBox,
// ScrollView, ListView. Attributes of every type:
//   name, tag (int), x, y (position), ax, ay (anchor), w, h (content size;
//   for a picture widget it replaces the picture's own size, and it is the
//   size of the placeholder when the picture is missing), z (local z-order),
//   visible, scale, scalex, scaley, rotation, opacity (0-255),
//   color ("r,g,b" or "#rrggbb"), touch (touch enabled: whether the widget
//   takes touches by itself; default on for TextField and Slider only, and
//   a widget that gets a listener turns it on), enabled, swallow.
// By type:
//   Sprite      picture, flipx, flipy
//   Button      picture (normal), pressed, disabled, text (title), fontSize,
//               font, textColor, scale9, capInsets ("x,y,w,h")
//   Text        text, fontSize, font, textColor, hAlign / vAlign
//               (left|center|right, top|center|bottom), outlineColor,
//               outlineWidth
//   TextAtlas   text, charMap (the glyph strip), itemWidth, itemHeight,
//               startChar (the strip's first character; default "0")
//   TextField   text, placeholder, fontSize, font, textColor, password,
//               mask, maxLength, cursor
//   ImageView   picture, scale9, capInsets
//   LoadingBar  picture, percent, direction (left|right)
//   Slider      bar, progress, ball, percent
//   CheckBox    background, cross, selected
//   Layout      layout (absolute|vertical|horizontal), clip, bgColor,
//               bgOpacity, bgPicture, scale9, capInsets
//   ScrollView  the Layout attributes, direction (vertical|horizontal|both|
//               none), innerW, innerH, scrollBar, bounce; clip is on
//               unless clip="0"
//   ListView    the ScrollView attributes, margin, gravity (left|right|
//               center|top|bottom); its widget children are its items
// Booleans are 1/0 or true/false. Children of a ScrollView go into its inner
// container.
//
// <Repeat> makes `count` copies of its one child element (a cell) in a grid
// of `columns` columns: cell i (0-based) is at the child's own x, y plus
// x + (i % columns) * dx, y + (i / columns) * dy. With index = start + i,
// "%d" in `name` becomes the index; tag="%d" gives the index as tag, a
// number gives number + i.
//
// <Timeline fps="60" duration="N"> holds <Animation name= start= end=/>
// frame ranges and <Track node="a/b" property=...> elements with
// <Key frame= value=/> children. Properties: x, y, scalex, scaley, scale,
// rotation, opacity (interpolated linearly between keys) and visible,
// picture (taking the value of the last key reached). Track paths are below
// the node the timeline runs on; node="" is that node itself.
#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Timeline.h"

namespace engine::ui {

class LayoutLoader {
public:
    // "Prompt.csb" -> the tree of layout/Prompt.xml; an empty node (after one
    // log line) when the file is missing or malformed.
    static RefPtr<Node> createNode(const std::string& editorName);
    // The timeline of the same file; an empty timeline when it has none.
    static RefPtr<Timeline> createTimeline(const std::string& editorName);
    // The search-path name a layout is read from ("layout/Prompt.xml").
    static std::string fileNameFor(const std::string& editorName);

    // The same from XML text (`source` names it in log lines).
    static RefPtr<Node> createNodeFromString(const std::string& xml, const std::string& source);
    static RefPtr<Timeline> createTimelineFromString(const std::string& xml, const std::string& source);

    // Limits that keep a bad file from building an enormous tree.
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxNodes = 5000;
};

} // namespace engine::ui
