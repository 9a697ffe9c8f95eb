/*
 * Builds the toolbar's child widgets on a panel from two fixed tables, one of buttons and one of
 * separator positions. BuildToolbar walks both, stores each button in the returned struct through
 * a member pointer, then sets the starting state on the finished struct. That last part
 * dereferences the members, so it has to follow the loop that fills them.
 */
#include "main_program/windows/MainToolbar.h"

#include "platform/gui/Artwork.h"
#include "platform/gui/FlatButton.h"
#include "platform/gui/Hints.h"

#include <QCoreApplication>
#include <QPainter>

namespace dustrel {

namespace {

// The hints below are marked for this context and shown in the user's
// language.
constexpr char kContext[] = "dustrel::MainToolbar";

// 2 + 25 = 27, so a button stays within the 30-pixel panel.
constexpr int kButtonTop = 2;
constexpr int kButtonSize = 25;

struct ButtonPlan {
    // Tells the build loop which field of ToolbarButtons receives the button; a field with no row
    // in the table stays null.
    platform::FlatButton* ToolbarButtons::*member;
    const char* name;
    int x;
    platform::Glyph glyph;
    platform::GlyphShading shading;
    const char* hint;
};

using platform::Glyph;
using platform::GlyphShading;

// Neighbours in a group are 24 pixels apart but 25 wide, so they share one pixel column: 8 to 32,
// then 32 to 56. Rows with the same x (32, 56 and 112) are alternatives for one place, and only
// one of each pair may be visible.
const ButtonPlan kButtons[] = {
    {&ToolbarButtons::EBSetup, "EBSetup", 8, Glyph::Setup, GlyphShading::Middle,
     QT_TRANSLATE_NOOP("dustrel::MainToolbar", "Toggle Setup/View Mode|Press to toggle between Setup & View Mode")},
    {&ToolbarButtons::EBConfirm, "EBConfirm", 32, Glyph::Confirm, GlyphShading::Darkest,
     QT_TRANSLATE_NOOP("dustrel::MainToolbar", "Confirm Delete|Confirm Delete - Press to toggle")},
    {&ToolbarButtons::EBNotConfirm, "EBNotConfirm", 32, Glyph::NotConfirm, GlyphShading::Darkest,
     QT_TRANSLATE_NOOP("dustrel::MainToolbar", "Instant Delete|Instant Delete - Press to toggle")},
    {&ToolbarButtons::EBRecycle, "EBRecycle", 56, Glyph::Recycle, GlyphShading::Darkest,
     QT_TRANSLATE_NOOP("dustrel::MainToolbar", "Use Recycle Bin|Use Recycle Bin - Press to toggle")},
    {&ToolbarButtons::EBNotRecycle, "EBNotRecycle", 56, Glyph::NotRecycle, GlyphShading::Darkest,
     QT_TRANSLATE_NOOP("dustrel::MainToolbar", "Do Not Use Recycle Bin|Do Not Use Recycle Bin - Press to toggle")},
    {&ToolbarButtons::EBDelete, "EBDelete", 88, Glyph::Delete, GlyphShading::Middle,
     QT_TRANSLATE_NOOP("dustrel::MainToolbar", "Delete|Delete selected files")},
    {&ToolbarButtons::EBStart, "EBStart", 112, Glyph::Start, GlyphShading::Middle,
     QT_TRANSLATE_NOOP("dustrel::MainToolbar", "Dustrel|Execute Dustrel process")},
    {&ToolbarButtons::EBAdd, "EBAdd", 112, Glyph::Add, GlyphShading::Middle,
     QT_TRANSLATE_NOOP("dustrel::MainToolbar", "Add file|Add file for Dustrel")},
    {&ToolbarButtons::EBLargeIcons, "EBLargeIcons", 144, Glyph::LargeIcons, GlyphShading::Middle,
     QT_TRANSLATE_NOOP("dustrel::MainToolbar", "Large Icons|View large icons")},
    {&ToolbarButtons::EBSmallIcons, "EBSmallIcons", 168, Glyph::SmallIcons, GlyphShading::Middle,
     QT_TRANSLATE_NOOP("dustrel::MainToolbar", "Small Icons|View small icons")},
    {&ToolbarButtons::EBList, "EBList", 192, Glyph::List, GlyphShading::Middle,
     QT_TRANSLATE_NOOP("dustrel::MainToolbar", "List|View list")},
    {&ToolbarButtons::EBDetails, "EBDetails", 216, Glyph::Details, GlyphShading::Middle,
     QT_TRANSLATE_NOOP("dustrel::MainToolbar", "Details|View Details")},
    {&ToolbarButtons::EBExit, "EBExit", 248, Glyph::Exit, GlyphShading::Middle,
     QT_TRANSLATE_NOOP("dustrel::MainToolbar", "Exit|Exit Dustrel")},
};

// Each falls in a gap between groups: EBRecycle covers columns 56 to 80, the line takes 83 and 84,
// and EBDelete begins at 88.
constexpr int kSeparators[] = {83, 139, 243};

} // namespace

ToolbarSeparator::ToolbarSeparator(QWidget* parent) : QWidget(parent)
{
    // The widget is wider than its line and reaches under the next button's place, so it must not
    // take clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ToolbarSeparator::paintEvent(QPaintEvent*)
{
    // An etched line: shadow, then light, as a raised bevel's edge.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    // drawLine includes both end points, hence height() - 1: rows 0 to 27 at a height of 28.
    painter.drawLine(0, 0, 0, height() - 1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(1, 0, 1, height() - 1);
}

ToolbarButtons BuildToolbar(QWidget* panel)
{
    panel->setFixedHeight(kToolbarHeight);
    // The panel may become narrower than the 273 pixels its buttons reach (248 + 25); they keep
    // their places and are cut off.
    panel->setMinimumWidth(0);

    ToolbarButtons buttons;
    for (const ButtonPlan& plan : kButtons) {
        auto* button = new platform::FlatButton(platform::ToolbarGlyph(plan.glyph), plan.shading, panel);
        button->setObjectName(QLatin1String(plan.name));
        button->setGeometry(plan.x, kButtonTop, kButtonSize, kButtonSize);
        platform::SetHint(button, QCoreApplication::translate(kContext, plan.hint));
        // The struct holds plain pointers and deletes nothing when it goes.
        buttons.*plan.member = button;
    }
    for (int x : kSeparators) {
        auto* separator = new ToolbarSeparator(panel);
        // The position makes the name unique, as in Bevel83.
        separator->setObjectName(QStringLiteral("Bevel%1").arg(x));
        separator->setGeometry(x, 1, 14, 28);
        // At 14 pixels wide, the separator at 83 covers columns up to 96 and so overlaps EBDelete
        // at 88; it goes beneath the buttons.
        separator->lower();
    }

    // The hint's short half names the program here, not the command: a
    // screen reader says what the menu item says.
    buttons.EBStart->setAccessibleName(QCoreApplication::translate("dustrel::MainToolbar", "Start Dustrel"));

    // Tooltips are on for the whole window; the mode button opts out.
    platform::SetShowHint(buttons.EBSetup, false);
    buttons.EBSetup->setCheckable(true);

    buttons.ViewGroup = new platform::FlatButtonGroup(panel);
    for (platform::FlatButton* view : {buttons.EBLargeIcons, buttons.EBSmallIcons, buttons.EBList, buttons.EBDetails})
        buttons.ViewGroup->addButton(view);

    // The second button of each shared place starts hidden. An explicit hide() lasts when the
    // panel is shown later, so each needs its own show() to appear.
    buttons.EBNotConfirm->hide();
    buttons.EBNotRecycle->hide();
    buttons.EBAdd->hide();
    return buttons;
}

} // namespace dustrel
