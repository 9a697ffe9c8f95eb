/*
 * Carries the main window's options, rules, bounds, view style and column widths between the
 * stored record and the live controls. ApplySettings writes a record into the form and
 * CollectSettings reads the same things back, so a setting added to one needs its counterpart in
 * the other. Both go through kStyles, which ties a style's stored word to the list's view style.
 * SettingsErrorText words a failed save for display.
 */
#include "main_program/windows/WindowSettings.h"

#include "main_program/windows/MainSweepWindow.h"
#include "main_program/windows/main.h"

#include "platform/gui/FlatButton.h"
#include "platform/gui/ItemListView.h"
#include "platform/gui/ScreenFit.h"

#include <QAction>

namespace dustrel {

namespace {

struct StylePlan {
    const char* text;
    platform::ViewStyle style;
    // A pointer to member, so the constant table can name a button before any form exists.
    platform::FlatButton* TForm1::*button;
};

const StylePlan kStyles[] = {
    {"Report", platform::ViewStyle::Details, &TForm1::EBDetails},
    {"List", platform::ViewStyle::List, &TForm1::EBList},
    {"Small", platform::ViewStyle::SmallIcons, &TForm1::EBSmallIcons},
    {"Large", platform::ViewStyle::LargeIcons, &TForm1::EBLargeIcons},
};

} // namespace

void ApplySettings(TForm1& form, const StoredSettings& settings)
{
    form.SetUseRecycleBin(settings.Recycle);
    form.SetConfirmDelete(settings.Confirm);
    form.RunduringWin95Boot1->setChecked(settings.Boot);

    // Each call changes one bound and passes the other back as it stands, so the four values take
    // effect one after another.
    form.resize(settings.Width, form.height());
    form.move(form.x(), settings.Top);
    form.move(settings.Left, form.y());
    form.resize(form.width(), settings.Height);
    // Bounds stored at another scale, or on a larger screen, may not fit
    // this one; where they fit they stay as stored.
    platform::FitToScreenAtFirstShow(form);

    for (const StylePlan& plan : kStyles) {
        if (settings.Style == plan.text) {
            form.ListView->SetViewStyle(plan.style);
            (form.*plan.button)->setChecked(true);
            break;
        }
    }

    std::vector<platform::ListRow> rows;
    rows.reserve(settings.Rules.size());
    for (const SweepRule& rule : settings.Rules)
        rows.push_back(RuleListRow(rule));
    // The rows are added to what the list holds, so applying a record twice would show its rules
    // twice.
    form.LVSetup->model()->AppendRows(std::move(rows));

    for (int column = 0; column < kResultColumnCount; ++column)
        form.ListView->SetColumnWidth(column, settings.ColumnA[static_cast<std::size_t>(column)]);
    for (int column = 0; column < kRuleColumnCount; ++column)
        form.LVSetup->SetColumnWidth(column, settings.ColumnB[static_cast<std::size_t>(column)]);
    form.SaveSettingsatExit1->setChecked(settings.Save);
}

StoredSettings CollectSettings(const TForm1& form)
{
    StoredSettings settings;
    settings.Recycle = form.UseRecycleBin();
    settings.Confirm = form.ConfirmDelete();
    settings.Boot = form.RunduringWin95Boot1->isChecked();
    settings.Save = form.SaveSettingsatExit1->isChecked();
    settings.Rules = SweepRulesOf(*form.LVSetup);

    // Width and height are taken without the window frame, left and top with it. That matches
    // resize() and move() in ApplySettings, so the window does not creep by the frame's size from
    // one run to the next.
    const QRect bounds = form.geometry();
    settings.Width = bounds.width();
    settings.Height = bounds.height();
    settings.Left = form.x();
    settings.Top = form.y();
    // When no entry matches the list's view style, Style keeps the value a new record starts with.
    for (const StylePlan& plan : kStyles) {
        if (form.ListView->viewStyle() == plan.style)
            settings.Style = plan.text;
    }
    for (int column = 0; column < kResultColumnCount; ++column)
        settings.ColumnA[static_cast<std::size_t>(column)] = form.ListView->ColumnWidth(column);
    for (int column = 0; column < kRuleColumnCount; ++column)
        settings.ColumnB[static_cast<std::size_t>(column)] = form.LVSetup->ColumnWidth(column);
    return settings;
}

QString SettingsErrorText(const SettingsWriteError& error)
{
    QString text = QString::fromUtf8(error.what());
    if (!error.Detail().empty())
        text += u'\n' + QString::fromUtf8(error.Detail());
    return text;
}

} // namespace dustrel
