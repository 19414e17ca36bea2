/*
 * Parses layout XML with LayoutLoader, instantiates the resulting definition and checks the
 * display objects that come out. Each test uses a temporary folder holding one small drawing,
 * which parse() receives as the place to find pictures. A document that cannot be accepted gives a
 * null definition and a reason in `error`, while a picture that cannot be used is merely left out
 * of the tree. Definitions are therefore checked for null before instantiate(), and children are
 * looked up by name or counted afterwards.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/SimpleButton.h"
#include "platform/display/Stage.h"
#include "platform/io/LayoutLoader.h"
#include "platform/text/TextField.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The rich text is escaped so that the XML parser hands its tags on as text, to be read as HTML by
// the field. The last image names a file that is deliberately absent.
const char* kLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout width="640" height="960" classes="PanelA,PanelB">
  <image name="art" src="art/dot.svg" width="40" height="20" x="5" y="6"/>
  <rect name="box" x="20" y="30" width="100" height="50" color="#1B2A4A" alpha="0.8" radius="12"/>
  <ellipse name="disc" x="200" y="30" width="60" height="40" color="#FF0000" lineColor="#00FF00" lineWidth="2"/>
  <text name="txtTitle" x="40" y="40" width="560" height="80" font="Cinzel" size="56"
        color="#FFFFFF" align="center" bold="true" leading="-4">TITLE</text>
  <text name="txtRich" x="0" y="100" width="300" height="60" size="20" html="true" multiline="true" wordWrap="true">&lt;b&gt;Bold&lt;/b&gt; and plain</text>
  <button name="btnHome" x="20" y="860">
    <up><rect width="80" height="40" color="#111111"/><text name="lbl" width="80" height="40" size="20">Home</text></up>
    <down><rect width="80" height="40" color="#333333"/></down>
    <hit><rect width="80" height="80"/></hit>
  </button>
  <clip name="LoadingBarMC" x="120" y="800">
    <clip name="LoadingBarFGMC" frames="100">
      <rect name="fill" width="400" height="12" color="#F3D98B"/>
      <motion target="fill" property="scaleX" from="0.01" to="1"/>
    </clip>
  </clip>
  <sprite name="UpArrow" x="300" y="200" visible="false" rotation="90" scaleX="2"><rect width="10" height="10" color="#FFFFFF"/></sprite>
  <image name="missing" src="art/none.png"/>
</layout>)";

struct LayoutFixture : testing::Test {
  // The process id in the name keeps test processes running side by side out of each other's
  // folder.
  fs::path dir = fs::temp_directory_path() / ("soltarin-layout-" + std::to_string(::getpid()));
  void SetUp() override {
    fs::create_directories(dir / "art");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test reads it.
    std::ofstream(dir / "art" / "dot.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
           "<circle cx='5' cy='5' r='5' fill='#fff'/></svg>";
  }
  void TearDown() override { fs::remove_all(dir); }
  // Null means either that no child has this name or that it is of another type, as dynamic_cast
  // passes a null pointer through.
  template <class T>
  static T* child(DisplayObjectContainer& c, const std::string& name) {
    return dynamic_cast<T*>(c.getChildByName(name));
  }
};

}  // namespace

TEST_F(LayoutFixture, ChildrenButtonsTextFormatsAndMotionComeBackAsWritten) {
  std::string error;
  auto def = LayoutLoader::parse(kLayout, dir.string(), error);
  ASSERT_NE(def, nullptr) << error;
  // Names from the comma-separated list match whole: "Panel" is a prefix of both entries and still
  // does not count.
  EXPECT_TRUE(def->definesClass("PanelB"));
  EXPECT_FALSE(def->definesClass("Panel"));
  auto clip = def->instantiate();

  auto* art = child<Bitmap>(*clip, "art");
  ASSERT_NE(art, nullptr);
  EXPECT_NEAR(art->width(), 40, 1e-9);  // an svg is drawn at the size asked for
  EXPECT_NEAR(art->height(), 20, 1e-9);
  EXPECT_EQ(art->x(), 5);

  auto* box = child<Shape>(*clip, "box");
  ASSERT_NE(box, nullptr);
  EXPECT_DOUBLE_EQ(box->alpha(), 0.8);
  ASSERT_EQ(box->graphics().items().size(), 1u);
  // The radius attribute makes it a rounded rectangle.
  EXPECT_EQ(box->graphics().items()[0].kind, Graphics::Kind::RoundRect);
  EXPECT_EQ(box->graphics().items()[0].fill.color, 0x1B2A4Au);
  auto* disc = child<Shape>(*clip, "disc");
  ASSERT_NE(disc, nullptr);
  EXPECT_EQ(disc->graphics().items()[0].line.color, 0x00FF00u);

  auto* title = child<TextField>(*clip, "txtTitle");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "TITLE");
  const TextFormat& f = title->defaultTextFormat();
  EXPECT_EQ(f.font, "Cinzel");
  EXPECT_EQ(f.size, 56);
  EXPECT_EQ(f.color, 0xFFFFFFu);
  EXPECT_EQ(f.align, TextFormat::Align::Center);
  EXPECT_EQ(f.bold, true);
  EXPECT_EQ(f.leading, -4);
  EXPECT_NEAR(title->boxWidth(), 560, 1e-9);
  EXPECT_NEAR(title->boxHeight(), 80, 1e-9);
  auto* rich = child<TextField>(*clip, "txtRich");
  ASSERT_NE(rich, nullptr);
  // The markup is gone from text(): the escaped tags were interpreted, not shown.
  EXPECT_EQ(rich->text(), "Bold and plain");
  EXPECT_TRUE(rich->wordWrap());

  auto* button = child<SimpleButton>(*clip, "btnHome");
  ASSERT_NE(button, nullptr);
  auto* up = dynamic_cast<DisplayObjectContainer*>(button->upState().get());
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->numChildren(), 2);
  // Children keep the document's order, so the label has index 1 and lies above the rectangle.
  EXPECT_NE(dynamic_cast<TextField*>(up->getChildAt(1)), nullptr);
  EXPECT_EQ(button->overState(), nullptr);  // falls back to up
  EXPECT_NE(button->downState(), nullptr);
  // The point is in the button's own coordinates. At y = 70 it is below the 40-high face but
  // inside the 80-high hit rectangle.
  EXPECT_TRUE(button->hitTestContent({40, 70}));  // the hit area is taller than the face

  auto* bar = child<MovieClip>(*clip, "LoadingBarMC");
  ASSERT_NE(bar, nullptr);
  auto* fg = child<MovieClip>(*bar, "LoadingBarFGMC");
  ASSERT_NE(fg, nullptr);
  EXPECT_EQ(fg->totalFrames(), 100);
  DisplayObject* fill = fg->getChildByName("fill");
  // Before any frame change the motion's starting value is already applied.
  EXPECT_NEAR(fill->scaleX(), 0.01, 1e-9);
  fg->gotoAndStop(100);
  EXPECT_NEAR(fill->scaleX(), 1, 1e-9);
  fg->gotoAndStop(50);
  // Frames count from 1, so frame 50 of 100 is 49 steps out of 99. The scale is 0.01 + 0.99 * 49 /
  // 99 = 0.5, and the 400-wide bar measures 200.
  EXPECT_NEAR(fill->width(), 400 * (0.01 + 0.99 * 49 / 99), 1e-9);

  auto* arrow = clip->getChildByName("UpArrow");
  ASSERT_NE(arrow, nullptr);
  EXPECT_FALSE(arrow->visible());
  EXPECT_EQ(arrow->rotation(), 90);
  EXPECT_EQ(arrow->scaleX(), 2);
  EXPECT_EQ(clip->getChildByName("missing"), nullptr);  // unreadable pictures are left out
}

TEST_F(LayoutFixture, EachInstanceIsNewButPicturesAreShared) {
  std::string error;
  auto def = LayoutLoader::parse(kLayout, dir.string(), error);
  ASSERT_NE(def, nullptr);
  auto a = def->instantiate(), b = def->instantiate();
  EXPECT_NE(a->getChildByName("art"), b->getChildByName("art"));
  // Compares pointers: both instances refer to one BitmapData, so changing its pixels through one
  // would show in the other.
  EXPECT_EQ(static_cast<Bitmap*>(a->getChildByName("art"))->bitmapData(),
            static_cast<Bitmap*>(b->getChildByName("art"))->bitmapData());
}

TEST_F(LayoutFixture, BadDocumentsAndSourcesAreRefused) {
  std::string error;
  EXPECT_EQ(LayoutLoader::parse("<layout><rect", dir.string(), error), nullptr);
  EXPECT_FALSE(error.empty());
  // Well-formed XML is not enough; the root element has to be a layout.
  EXPECT_EQ(LayoutLoader::parse("<other/>", dir.string(), error), nullptr);
  // A source outside the assets folder is never read.
  std::ofstream(dir.parent_path() / "outside.svg")
      << "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>";
  // The first source exists and is a valid drawing, so it is its place outside the folder that
  // rules it out; the second is an absolute path. Neither makes the document fail.
  auto def = LayoutLoader::parse(
      "<layout><image name='a' src='../outside.svg'/><image name='b' "
      "src='/etc/hostname'/></layout>",
      dir.string(), error);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->instantiate()->numChildren(), 0);
  // It lies beside the test folder, where TearDown does not reach.
  fs::remove(dir.parent_path() / "outside.svg");
}

namespace {
// `depth` counts the levels below the root, the innermost element included: nested(256) writes 255
// sprites around one rectangle, and nested(1) writes none.
std::string nested(int depth,
                   const std::string& inner = "<rect name='core' width='1' height='1'/>") {
  std::string xml = "<layout>";
  for (int i = 0; i < depth - 1; ++i) xml += "<sprite>";
  xml += inner;
  for (int i = 0; i < depth - 1; ++i) xml += "</sprite>";
  return xml + "</layout>";
}
}  // namespace

TEST_F(LayoutFixture, NestingBeyondWhatEditorsMakeIsALoadError) {
  std::string error;
  // 256 levels below the root load and keep their innermost child.
  auto def = LayoutLoader::parse(nested(256), dir.string(), error);
  ASSERT_NE(def, nullptr) << error;
  auto root = def->instantiate();
  DisplayObject* o = root.get();
  int depth = 0;
  // Follows the first child down and stops at the rectangle, which is not a container, so the cast
  // gives null.
  while (auto* c = dynamic_cast<DisplayObjectContainer*>(o)) {
    if (c->numChildren() == 0) break;
    o = c->getChildAt(0);
    ++depth;
  }
  EXPECT_EQ(depth, 256);
  EXPECT_EQ(o->name(), "core");
  // One more, and the 100,000 levels that overflowed the stack: refused, with a reason.
  for (int levels : {257, 100000}) {
    SCOPED_TRACE(levels);
    // Cleared so that the second round cannot pass on the message left by the first.
    error.clear();
    EXPECT_EQ(LayoutLoader::parse(nested(levels), dir.string(), error), nullptr);
    EXPECT_NE(error.find("nested more than 256"), std::string::npos) << error;
  }
}

TEST_F(LayoutFixture, NumbersNoEditorWritesReadAsAbsent) {
  // Finite but far out of range, not a number, infinite, and 1e999, which is beyond what a double
  // can hold.
  const char* huge[] = {"9e9", "-9e9", "1e300", "nan", "inf", "-inf", "1e999"};
  for (const char* v : huge) {
    SCOPED_TRACE(v);
    // Holds the equals sign and the quoted value, so that appending it to a name gives, for
    // example, width='9e9'.
    std::string a = std::string("='") + v + "'";
    std::string xml = "<layout><image name='art' src='art/dot.svg' width" + a + " height" + a +
                      " x" + a + " y" + a + " scaleX" + a + " rotation" + a +
                      "/>"
                      "<clip name='c' frames" +
                      a + "><rect name='fill' width" + a +
                      " height='2'/>"
                      "<motion target='fill' property='scaleX' from" +
                      a + " to='1' fromFrame" + a + " toFrame" + a +
                      "/></clip>"
                      "<text name='t' width" +
                      a + " size" + a + " leading" + a + ">x</text></layout>";
    std::string error;
    auto def = LayoutLoader::parse(xml, dir.string(), error);
    ASSERT_NE(def, nullptr) << error;
    auto clip = def->instantiate();
    auto* art = child<Bitmap>(*clip, "art");
    ASSERT_NE(art, nullptr);  // at its own size, as without the attributes
    EXPECT_EQ(art->x(), 0);
    EXPECT_EQ(art->rotation(), 0);
    // The drawing's own width, since the requested one was ignored.
    EXPECT_EQ(art->width(), 10);
    auto* c = child<MovieClip>(*clip, "c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->totalFrames(), 1);
    auto* t = child<TextField>(*clip, "t");
    ASSERT_NE(t, nullptr);
    // The width a text field has when none is given.
    EXPECT_EQ(t->width(), 100);
  }
  // Within range but past what the picture sizes allow: the picture is left out, and the sides'
  // product (10^10) is no longer an int overflow.
  std::string error;
  // Unlike the values above, these are accepted as numbers, so the image is dropped instead of
  // falling back to its own size. The document itself still loads.
  auto def = LayoutLoader::parse(
      "<layout><image name='art' src='art/dot.svg' width='100000' height='100000'/></layout>",
      dir.string(), error);
  ASSERT_NE(def, nullptr) << error;
  EXPECT_EQ(def->instantiate()->getChildByName("art"), nullptr);
}

// The pictures are read on a file worker that the headless host waits for at each frame: a
// FIFO there would stop the program for good.
TEST_F(LayoutFixture, PicturesThatAreNoRegularFilesAreLeftOutAtOnce) {
  // Opening a pipe for reading blocks until something opens it for writing, and nothing here does.
  ASSERT_EQ(mkfifo((dir / "art" / "pipe.png").c_str(), 0600), 0);
  fs::create_directories(dir / "art" / "folder.png");
  {
    // The inner scope closes the stream, so the drawing is on the disk before the file is
    // extended.
    std::ofstream big(dir / "art" / "big.svg");
    big << "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>";
  }
  // One byte more than 64 MiB, 67,108,865 in all. The file starts as a valid drawing, so it is the
  // length that gets it left out.
  fs::resize_file(dir / "art" / "big.svg", (uint64_t(64) << 20) + 1);
  std::string error;
  auto def = LayoutLoader::parse(
      "<layout><image name='pipe' src='art/pipe.png'/><image name='folder' "
      "src='art/folder.png'/><image name='big' src='art/big.svg'/><image name='art' "
      "src='art/dot.svg'/></layout>",
      dir.string(), error);
  ASSERT_NE(def, nullptr) << error;
  auto clip = def->instantiate();
  EXPECT_EQ(clip->numChildren(), 1);
  EXPECT_NE(clip->getChildByName("art"), nullptr);
}

TEST_F(LayoutFixture, TextsAndShapesOfAnySizeAreBoundedBeforeTheyAreDrawn) {
  std::string error;
  auto def = LayoutLoader::parse(
      "<layout><text name='t' width='100000' height='100000' size='900000'>x</text>"
      "<rect name='r' width='30000' height='30000' color='#FF0000'/></layout>",
      dir.string(), error);
  ASSERT_NE(def, nullptr) << error;
  auto clip = def->instantiate();
  auto* t = child<TextField>(*clip, "t");
  ASSERT_NE(t, nullptr);
  // Oversized text is limited instead of dropped: each side of 100,000 becomes 4096 and the font
  // size of 900,000 becomes 1000.
  EXPECT_EQ(t->width(), 4096);
  EXPECT_EQ(t->height(), 4096);
  EXPECT_EQ(t->defaultTextFormat().size, 1000);
  // Drawn whole into a small picture without a picture of the declared size behind it.
  platform::BitmapData canvas(32, 32);
  // At a scale of 0.01 the 30,000-wide rectangle still covers 300 pixels, more than the 32x32
  // canvas. Nothing is asserted afterwards; the test is that drawing returns.
  canvas.draw(*clip, platform::Matrix::scaling(0.01, 0.01));
}
