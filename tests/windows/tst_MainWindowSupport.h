#pragma once
// What the main window's tests share: a program started in a private home,
// modal boxes answered from a timer, the stored settings, and a real tree of
// files to sweep.

#include "main_program/engine/SweepRun.h"
#include "main_program/windows/FirstShow.h"
#include "main_program/windows/MainSweepWindow.h"
#include "main_program/windows/Program.h"
#include "main_program/windows/SettingsStore.h"
#include "main_program/windows/StatusPanels.h"
#include "main_program/windows/main.h"

#include "platform/gui/FlatButton.h"
#include "platform/gui/Hints.h"
#include "platform/gui/ItemListView.h"
#include "platform/registry/Registry.h"

#include "tests/support/Modal.h"
#include "tests/support/TestHome.h"
#include "tests/support/TestTree.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mainwindowtest {

namespace fs = std::filesystem;
using dustrel::TForm1;

// Answers the next modal box named `name` by clicking its button named or
// captioned `button`, and records the box's title and text. Polls, so a box
// that a handler opens deep inside the call under test is found too; waits
// for as long as it lives.
class ModalAnswer {
public:
    ModalAnswer(QString name, QString button)
        : wait_(testsupport::WhenModal(
            [name, button](QWidget* modal) { return modal->objectName() == name && ButtonOf(modal, button); },
            [this, button](QWidget* modal) { Answer(modal, button); }, 0))
    {
    }
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    bool Answered() const { return wait_.Record().answered; }
    int Count() const { return wait_.Record().count; }
    QString Title() const { return title_; }
    QString Text() const { return text_; }
    QString Detail() const { return detail_; }
    QMessageBox::Icon Icon() const { return icon_; }
    QStringList Buttons() const { return buttons_; }
    // Keep answering every box that comes, not only the first.
    void AnswerAll() { wait_.Record().keepAnswering = true; }

private:
    static QAbstractButton* ButtonOf(QWidget* modal, const QString& button)
    {
        for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
            if (b->objectName() == button || b->text() == button)
                return b;
        return nullptr;
    }

    void Answer(QWidget* modal, const QString& button)
    {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            title_ = box->windowTitle();
            text_ = box->text();
            detail_ = box->informativeText();
            icon_ = box->icon();
            buttons_.clear();
            for (QAbstractButton* b : box->buttons())
                buttons_ << b->text();
        }
        ButtonOf(modal, button)->click();
    }

    QString title_;
    QString text_;
    QString detail_;
    QMessageBox::Icon icon_ = QMessageBox::NoIcon;
    QStringList buttons_;
    testsupport::ScopedModalWait wait_;
};

// Notes whether a widget was ever shown.
class ShowWatch : public QObject {
public:
    explicit ShowWatch(QWidget* widget) { widget->installEventFilter(this); }
    bool Shown() const { return shown_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            shown_ = true;
        return false;
    }

private:
    bool shown_ = false;
};

// One program run in its own home.
class Program {
public:
    explicit Program(QStringList arguments = {}, std::function<void(dustrel::StartUpOptions&)> adjust = {})
    {
        dustrel::StartUpOptions options;
        options.arguments = std::move(arguments);
        // The test program carries no trailer; a check of it would say so.
        options.verifyProgramFile = [] { return platform::ProgramFileState::NoTrailer; };
        if (adjust)
            adjust(options);
        forms_ = std::make_unique<dustrel::ProgramForms>(std::move(options));
        watch_ = std::make_unique<ShowWatch>(&forms_->Form1());
    }

    TForm1& Form() { return forms_->Form1(); }
    dustrel::StartOutcome Start() { return Form().ShowMainWindow(); }
    // Starts and waits until the window is exposed.
    void StartShown()
    {
        Start();
        QVERIFY(QTest::qWaitForWindowExposed(&Form()));
    }
    bool EverShown() const { return watch_->Shown(); }

    template <class T = QObject>
    T* Find(const char* name)
    {
        return Form().findChild<T*>(QLatin1String(name));
    }

    QString Panel(int panel) { return Form().StatusBar1->PanelText(panel); }

private:
    std::unique_ptr<dustrel::ProgramForms> forms_;
    std::unique_ptr<ShowWatch> watch_;
};

// One stored rule for *.tmp files in `tree` and its subfolders, with the
// deletion question off.
inline void StoreSweepRule(const fs::path& tree, bool recycle = true)
{
    dustrel::StoredSettings stored;
    stored.Confirm = false;
    stored.Recycle = recycle;
    stored.Rules = {{tree.string() + "/", "*.tmp", " ", " ", "Yes"}};
    dustrel::WriteSettings(stored, true);
}

// The stored record, as the next start would read it.
inline dustrel::StoredSettings Stored()
{
    return dustrel::ReadSettings();
}

// Whether the product key exists in the current user's hive.
inline bool ProductKeyExists()
{
    platform::RegistryError error;
    platform::RegistryKey key = platform::RegistryKey::Open(platform::RegistryRoot::CurrentUser, dustrel::kProductKey,
                                                            platform::RegistryAccess::Read, false, error);
    return key.IsOpen();
}

// A result row, as a sweep appends it.
inline dustrel::FoundFileRow ResultRow(const QString& name, std::int64_t size = 1,
                                       const QString& location = QStringLiteral("/tmp/"))
{
    return dustrel::MakeFoundFileRow(QString(location + name).toStdString(), size, 1704200820, -1);
}

inline void AppendResults(const platform::ItemListView* list, std::vector<dustrel::FoundFileRow> rows)
{
    dustrel::ResultsOf(*list).AppendResults(std::move(rows));
}

inline QStringList Captions(const platform::ItemListView* list, int column = 0)
{
    QStringList texts;
    for (int i = 0; i < list->model()->RowCount(); ++i)
        texts << list->model()->Text(i, column);
    return texts;
}

// The captions of the visible items of a menu, separators as "-".
inline QStringList VisibleItems(const QMenu* menu)
{
    QStringList items;
    for (const QAction* action : menu->actions()) {
        if (action->isVisible())
            items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return items;
}

inline void Click(QAbstractButton* button)
{
    QVERIFY(button);
    QVERIFY(button->isVisibleTo(button->window()));
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace mainwindowtest
