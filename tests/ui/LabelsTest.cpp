// Text labels on overlay text nodes.
#include "platform/Overlay.h"
#include "ui/VOLabel.h"
#include "support/GameFixture.h"

namespace cl::test {
namespace {

// Gives the label a node with overlay text in an unusual colour, so a test can tell whether the
// label replaced it.
class LabelsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Scenes::Register("Empty", [] {});
        engine->Boot(Scenes::IndexOf("Empty"));
        node = Node::Create("label");
        text = node->AddComponent<OverlayText>();
        text->color = Color(0.2f, 0.3f, 0.4f, 0.5f);
    }
    Node* node = nullptr;
    OverlayText* text = nullptr;
};

TEST_F(LabelsTest, InitialiseSetsUpTheText) {
    VOLabel l;
    // Set beforehand to show that initialising puts the tag back to 0.
    l.iTag = 5;
    l.VOLabelInitilize(node, 30, 40, 99, "+50", 28.7f);
    EXPECT_EQ(l.self.Get(), node);
    EXPECT_EQ(l.position, Vec2(30, 40));
    EXPECT_EQ(text->pixelOffset, Vec2(30, 40));
    EXPECT_EQ(text->text, "+50");
    // The size of 28.7 is cut to a whole number, not rounded to 29.
    EXPECT_EQ(text->fontSize, 28);
    EXPECT_EQ(text->anchor, TextAnchor::MiddleRight);
    EXPECT_EQ(text->alignment, TextAlignment::Right);
    EXPECT_EQ(text->fontStyle, FontStyle::Bold);
    EXPECT_EQ(text->color, Color::White());
    EXPECT_EQ(l.iTag, 0);
    EXPECT_EQ(l.opacity, 255);
}

TEST_F(LabelsTest, OpacityIsTruncatedAndKeepsTheColour) {
    VOLabel l;
    l.VOLabelInitilize(node, 0, 0, 0, "x", 20);
    // A known colour is set first, so the red and blue checks below show that a change of opacity
    // replaces the alpha alone.
    l.setColor(0.1f, 0.2f, 0.3f, 1);
    struct Case {
        float value;
        int stored;
    };
    // Values are cut toward zero, so 254.9 is stored as 254 and -3.5 as -3. The alpha comes from
    // the stored whole number, so 0.99 gives 0, and it is not clamped: -3 gives -3 / 255.
    for (const Case c : {Case{254.9f, 254}, Case{0.99f, 0}, Case{-3.5f, -3}, Case{255, 255}}) {
        l.setOpacity(c.value);
        EXPECT_EQ(l.opacity, c.stored) << c.value;
        EXPECT_FLOAT_EQ(text->color.a, c.stored / 255.0f) << c.value;
        EXPECT_FLOAT_EQ(text->color.r, 0.1f);
        EXPECT_FLOAT_EQ(text->color.b, 0.3f);
    }
}

TEST_F(LabelsTest, MovesAnchorsAndActivates) {
    VOLabel l;
    l.VOLabelInitilize(node, 0, 0, 0, "x", 20);
    l.setPosition(-12, 7);
    EXPECT_EQ(text->pixelOffset, Vec2(-12, 7));
    l.setAnchor(TextAnchor::UpperLeft);
    l.setAlignment(TextAlignment::Center);
    EXPECT_EQ(text->anchor, TextAnchor::UpperLeft);
    EXPECT_EQ(text->alignment, TextAlignment::Center);
    // Kept to show that setting a shadow colour leaves the text's own colour as it was.
    const Color before = text->color;
    l.setShadowColor(1, 0, 0, 1);
    EXPECT_EQ(text->color, before);
    l.setActive(false);
    EXPECT_FALSE(l.active);
    EXPECT_FALSE(node->ActiveSelf());
    l.setActive(true);
    EXPECT_TRUE(node->ActiveSelf());
}

TEST_F(LabelsTest, TwoLabelsOnOneNodeDriveTheSameText) {
    VOLabel first, second;
    // Both labels write to the one text component, so whichever wrote last is what shows. Neither
    // is told of the other's changes.
    first.VOLabelInitilize(node, 0, 0, 0, "one", 20);
    second.VOLabelInitilize(node, 5, 5, 0, "two", 20);
    EXPECT_EQ(text->text, "two");
    first.setString("again");
    EXPECT_EQ(text->text, "again");
    second.setPosition(1, 2);
    EXPECT_EQ(text->pixelOffset, Vec2(1, 2));
    EXPECT_EQ(first.position, Vec2(0, 0));  // each keeps its own copy
}

TEST_F(LabelsTest, ANodeWithoutTextIsReportedAndLeftAlone) {
    // Without overlay text the label still accepts calls and keeps its own fields, which is why
    // the opacity reads back as 10.
    Node* bare = Node::Create("bare");
    VOLabel l;
    l.VOLabelInitilize(bare, 1, 2, 3, "x", 20);
    EXPECT_TRUE(log->Contains("VOLabel: node \"bare\" has no overlay text"));
    l.setString("y");
    l.setOpacity(10);
    EXPECT_EQ(l.opacity, 10);
    // The frame lets the removal run before the label is used again. The label's reference then
    // tests false instead of pointing at a dead node.
    Destroy(bare);
    Frame();
    l.setString("gone");  // the node is gone: nothing to drive
    EXPECT_FALSE(l.self);
}

}  // namespace
}  // namespace cl::test
