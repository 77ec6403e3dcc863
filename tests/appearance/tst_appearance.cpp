// The options dialog, the colour, font and theme commands of the menu "设置" and the About box,
// driven through the windows and their controls.
#include "aboutform.h"
#include "autobackup.h"
#include "contextfixture.h"
#include "controls.h"
#include "dialogservice.h"
#include "formfont.h"
#include "mainform.h"
#include "mytheme.h"
#include "optionsform.h"
#include "printersettings.h"
#include "scriptedmessagebox.h"
#include "settings.h"
#include "settingswriter.h"
#include "storefixture.h"
#include "testdirs.h"
#include "themestyles.h"
#include "userstore.h"
#include "wincolor.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QValidator>
#include <functional>
#include <memory>

using namespace tav;
using tav::test::child;
using tav::test::ScriptedMessageBox;
using tav::test::TestHome;

namespace {

// One printer, so the printer store is written in full.
class OnePrinter : public PrinterPlatform
{
public:
    int printerCount() const override { return 1; }
    int defaultPrinterIndex() const override { return 0; }
    int currentPrinterIndex() const override { return 0; }
    // Index -1 is accepted alongside 0, so a request for the default printer by -1 also succeeds.
    bool selectPrinter(int index) override { return index == 0 || index == -1; }
    bool printerAvailable() const override { return true; }
    // Page settings are neither pushed to nor read from a device; TPrinterSettings keeps whatever
    // the settings code puts there.
    void applyPage(const TPrinterSettings &) override {}
    void readPage(TPrinterSettings &) const override {}
};

// Runs every modal dialog through a script instead of a modal loop.
void scriptDialogs(std::function<void(QDialog *)> script)
{
    // The handler replaces the modal exec: the script runs synchronously, and the window gets
    // whatever result() the dialog holds afterwards, so a script that presses no button hands back
    // the dialog's unchanged result.
    DialogService::setExecHandler([script](QDialog *dialog) {
        script(dialog);
        return dialog->result();
    });
}

// The options dialog's script: change what the test wants, then press a button.
void scriptOptions(std::function<void(TfrmOptions *)> change,
                   const QString &button = QStringLiteral("btnOK"))
{
    // Every modal dialog in such a test must be a TfrmOptions; otherwise QVERIFY fails and returns
    // from the script before any button is pressed.
    scriptDialogs([change, button](QDialog *dialog) {
        auto *options = qobject_cast<TfrmOptions *>(dialog);
        QVERIFY(options);
        change(options);
        // Clicking btnOK or btnCancel sets the result that the exec handler hands back to the
        // window.
        child<QPushButton>(options, button)->click();
    });
}

QRadioButton *item(QWidget *group, int index)
{
    // Radio items are found by group name, underscore and index, e.g. RadioGroup_wordselectmode_1
    // for the second item.
    return child<QRadioButton>(group,
                               group->objectName() + QLatin1Char('_') + QString::number(index));
}

// A py.dat holding the class and student that makeWithStudent selects, for the commands that
// read the store.
struct Store : test::StoreFixture
{
    // Class id 2, year 2024, term 1 and student 7 match the TStudentInfo that makeWithStudent
    // selects, so the selection names rows that exist.
    Store()
    {
        open();
        addClass(2, QStringLiteral("三(2)班"), 2024, 1, QStringLiteral("王老师"));
        addStudent(2, 7, QStringLiteral("张三"));
    }
};

// The background a pane paints: a scrolling pane's viewport paints it.
QColor baseOf(QWidget *w)
{
    if (auto *area = qobject_cast<QAbstractScrollArea *>(w))
        w = area->viewport();
    return w->palette().color(QPalette::Base);
}

} // namespace

// init() gives each test a fresh AppContext, test home, scripted message boxes and dialog service;
// cleanup() tears them down and resets the process-wide hooks so no handler, printer platform or
// system-info source carries into the next test.
class TestAppearance : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestHome> home;
    std::unique_ptr<ScriptedMessageBox> boxes;
    AppContext context;
    std::unique_ptr<Tmainform> window;
    // Outlives window; make() installs it as the process's printer platform and cleanup() removes
    // it again.
    OnePrinter printer;

    // Builds the main window on the test's context and waits for it to be exposed; qFatal ends the
    // run when that fails, since no later check on the window would mean anything.
    Tmainform *make()
    {
        window = std::make_unique<Tmainform>(context);
        // The window installs the machine's printers; the tests use their own.
        SetPrinterPlatform(&printer);
        // Clearing the window state lets the fixed 1000×700 size apply even if the window asked to
        // start maximised or minimised.
        window->setWindowState(Qt::WindowNoState);
        window->resize(1000, 700);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("window not exposed");
        return window.get();
    }
    Tmainform *makeWithStudent(bool plain)
    {
        // Set before make() so the window is constructed with this plain-text choice.
        context.options.PureTextOnly = plain;
        Tmainform *w = make();
        TStudentInfo info;
        info.StudentId = 7;
        info.StudentName = QStringLiteral("张三");
        info.ClassId = 2;
        info.ClassName = QStringLiteral("三(2)班");
        info.ClassYear = 2024;
        info.Term = 1;
        w->SetSelection(info);
        child<TRichEdit>(w, "RTFPY")->setPlainText(QStringLiteral("已有评语"));
        // Cleared so a test can tell whether a later command marks the comment as changed.
        child<TRichEdit>(w, "RTFPY")->setModified(false);
        return w;
    }

private slots:
    void init()
    {
        // DialogService::reset drops the handlers an earlier test installed; a leftover exec or
        // colour handler would otherwise answer this test's dialogs.
        context = test::FreshContext();
        home = std::make_unique<TestHome>();
        boxes = std::make_unique<ScriptedMessageBox>();
        DialogService::reset();
    }
    void cleanup()
    {
        // The window goes first, while the message boxes and home it was built with still exist.
        window.reset();
        boxes.reset();
        home.reset();
        DialogService::reset();
        // The printer platform points at this fixture's member, so it is cleared before another
        // test builds a window.
        SetPrinterPlatform(nullptr);
        SetSystemInfoSources({});
    }

    // ------------------------------------------------------------ options

    void optionsReadAndWriteBackEachValue_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("shown"); // check box 0/1, radio group the item index
        // afterOk is what the field holds once OK writes the controls back, so a stored 5 can come
        // back as 1 or 0 depending on how the control read it.
        QTest::addColumn<int>("afterOk");
        // Hints count as on only at exactly 1; the other check boxes at anything but 0.
        QTest::newRow("button hints 2")
            << "Showbuttonhint" << 2 << "CheckBox_hint_button" << 0 << 0;
        QTest::newRow("button hints 1")
            << "Showbuttonhint" << 1 << "CheckBox_hint_button" << 1 << 1;
        QTest::newRow("pane hints 5") << "showpyhint" << 5 << "CheckBox_hint_py" << 0 << 0;
        // 5 is shown checked and comes back as 1: OK stores the check state, not the old value.
        QTest::newRow("save at exit 5")
            << "SaveSettingsWhenExit" << 5 << "CheckBox_savesettingswhenexit" << 1 << 1;
        QTest::newRow("examples at start 0")
            << "examplemode" << 0 << "CheckBox_examplemode" << 0 << 0;
        QTest::newRow("captions 3")
            << "displaytoolbarcaptions" << 3 << "CheckBox_displaytoolbarcaptions" << 1 << 1;
        QTest::newRow("save messages 0")
            << "ShowSaveMessages" << 0 << "CheckBox_showsavemessages" << 0 << 0;
        QTest::newRow("save messages 1")
            << "ShowSaveMessages" << 1 << "CheckBox_showsavemessages" << 1 << 1;
        // Radio groups: any non-zero value is the second item.
        QTest::newRow("word selection 5")
            << "wordselectmode" << 5 << "RadioGroup_wordselectmode" << 1 << 1;
        QTest::newRow("word selection 0")
            << "wordselectmode" << 0 << "RadioGroup_wordselectmode" << 0 << 0;
        // -1 counts as non-zero, so the second item is checked and OK stores 1.
        QTest::newRow("identify student -1")
            << "thewaytoidentifystudent" << -1 << "RadioGroup_thewaytoidentifystudent" << 1 << 1;
        QTest::newRow("sort by number")
            << "DefaultStudentSortMode" << 1 << "RadioGroup_defaultstudentsortmode" << 1 << 1;
        // The sort mode is normalised the same way: 7 shows the second item and OK stores 1.
        QTest::newRow("sort mode 7")
            << "DefaultStudentSortMode" << 7 << "RadioGroup_defaultstudentsortmode" << 1 << 1;
    }
    void optionsReadAndWriteBackEachValue()
    {
        QFETCH(QString, setting);
        QFETCH(int, stored);
        QFETCH(QString, control);
        QFETCH(int, shown);
        QFETCH(int, afterOk);
        // Pointers to int members let one test body read and write any of these options by the
        // row's setting name.
        static const QHash<QString, int Tuseroptions::*> fields = {
            {"Showbuttonhint", &Tuseroptions::Showbuttonhint},
            {"showpyhint", &Tuseroptions::showpyhint},
            {"SaveSettingsWhenExit", &Tuseroptions::SaveSettingsWhenExit},
            {"examplemode", &Tuseroptions::examplemode},
            {"displaytoolbarcaptions", &Tuseroptions::displaytoolbarcaptions},
            {"wordselectmode", &Tuseroptions::wordselectmode},
            {"ShowSaveMessages", &Tuseroptions::ShowSaveMessages},
            {"thewaytoidentifystudent", &Tuseroptions::thewaytoidentifystudent},
        };
        // The sort mode is the one byte-sized value.
        const bool sortMode = setting == QLatin1String("DefaultStudentSortMode");
        // Reads the field after the dialog has written back, going through the quint8 field when
        // the row is the sort mode.
        const auto value = [&] {
            return sortMode ? int(context.options.DefaultStudentSortMode)
                            : context.options.*fields.value(setting);
        };
        if (sortMode)
            context.options.DefaultStudentSortMode = quint8(stored);
        else
            context.options.*fields.value(setting) = stored;

        // The dialog shows the options as soon as it is built, so the control is checked before
        // anything is changed.
        TfrmOptions dialog(context.options, context.printer, context.theme);
        QWidget *widget = child<QWidget>(&dialog, control);
        // A check box compares its state with shown; for a radio group, item number shown must be
        // the checked one.
        if (auto *box = qobject_cast<QCheckBox *>(widget))
            QCOMPARE(box->isChecked(), shown != 0);
        else
            QVERIFY(item(widget, shown)->isChecked());
        child<QPushButton>(&dialog, "btnOK")->click();
        // OK accepts the dialog and writes the controls back into context.options.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(value(), afterOk);
    }

    void optionsShowsTheSecondItemAsDoubleClick()
    {
        // Any non-zero word selection mode, here 5, checks the second item.
        context.options.wordselectmode = 5;
        TfrmOptions dialog(context.options, context.printer, context.theme);
        QCOMPARE(item(child<TRadioGroup>(&dialog, "RadioGroup_wordselectmode"), 1)->text(),
                 QStringLiteral("双击"));
        QVERIFY(item(child<TRadioGroup>(&dialog, "RadioGroup_wordselectmode"), 1)->isChecked());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("选项"));
        // The dialog opens on the first tab, with OK as the default button.
        QCOMPARE(child<QTabWidget>(&dialog, "PageControl1")->currentIndex(), 0);
        QVERIFY(child<QPushButton>(&dialog, "btnOK")->isDefault());
    }

    void teacherFontTakenOverOnlyByOk_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("taken");
        QTest::newRow("ok") << "btnOK" << true;
        QTest::newRow("cancel") << "btnCancel" << false;
    }
    void teacherFontTakenOverOnlyByOk()
    {
        QFETCH(QString, button);
        QFETCH(bool, taken);
        const TFontSetting before = context.options.Teacherfont;
        // The font dialog always answers Courier 20 and accepted, so only the options dialog's
        // button decides whether that font is kept.
        DialogService::setFontHandler([](QFont *font, QWidget *) {
            font->setFamily(QStringLiteral("Courier"));
            font->setPointSize(20);
            return true;
        });
        Tmainform *w = make();
        scriptOptions(
            [this](TfrmOptions *d) {
                child<QPushButton>(d, "SpeedButton_teacher")->click();
                // The font is the dialog's until OK.
                QCOMPARE(context.options.Teacherfont.size, 9);
            },
            button);
        child<QAction>(w, "mOptionsSettings")->trigger();
        // OK copies the dialog's font into Teacherfont; Cancel leaves size and name as they were.
        // The colour stays either way, since the handler changes only family and size.
        QCOMPARE(context.options.Teacherfont.size, taken ? 20 : before.size);
        QCOMPARE(context.options.Teacherfont.name, taken ? QStringLiteral("Courier") : before.name);
        QCOMPARE(context.options.Teacherfont.color, before.color);
        // Datefont stays at its default: the teacher button changes only the teacher font.
        QCOMPARE(context.options.Datefont, TFontSetting());
    }

    void previewOptionReachesThePrinterStore_data()
    {
        QTest::addColumn<bool>("preview");
        QTest::newRow("preview unchecked") << false;
        QTest::newRow("preview checked") << true;
    }
    void previewOptionReachesThePrinterStore()
    {
        QFETCH(bool, preview);
        {
            // The store starts with the opposite.
            UserStoreKey store(SettingsKey + PrinterStoreKey);
            // A checked preview in this row must end as PrintDirectly 0, so seeding the store with
            // the opposite value shows that the dialog really wrote it.
            store.writeInteger(QStringLiteral("PrintDirectly"), preview ? 1 : 0);
        }
        Tmainform *w = make();
        scriptOptions([preview](TfrmOptions *d) {
            // The preview box shows the inverse of PrintDirectly as read from the store.
            QCOMPARE(child<QCheckBox>(d, "cbPreviewBeforePrint")->isChecked(), !preview);
            child<QCheckBox>(d, "cbPreviewBeforePrint")->setChecked(preview);
            child<QCheckBox>(d, "cbSavePrinterSettings")->setChecked(true);
        });
        child<QAction>(w, "mOptionsSettings")->trigger();
        UserStoreKey store(SettingsKey + PrinterStoreKey);
        QCOMPARE(store.integerValue(QStringLiteral("PrintDirectly")), preview ? 0 : 1);
        // The store gets the whole printer record, AutoDetect included, not just the key the
        // dialog changed.
        QCOMPARE(store.integerValue(QStringLiteral("AutoDetect")), 1);
        QCOMPARE(context.printer.PrintDirectly, !preview);
    }

    // What a crash right after the command would keep: the options and a colour as the next
    // start reads them, without the window ever closing.
    void changesAreOnDiskBeforeTheExit()
    {
        Tmainform *w = make();
        const SettingsWriter writer(context.options, context.theme);
        scriptOptions([](TfrmOptions *d) {
            item(child<TRadioGroup>(d, "RadioGroup_defaultstudentsortmode"), 1)->setChecked(true);
            child<QCheckBox>(d, "cbPureTextOnly")->setChecked(false);
            child<QCheckBox>(d, "cbPreviewBeforePrint")->setChecked(true);
        });
        child<QAction>(w, "mOptionsSettings")->trigger();
        DialogService::setColorHandler(
            [](const QColor &, QWidget *) { return QColor(0x20, 0x40, 0x60); });
        child<QAction>(w, "m_select_background_py")->trigger();
        // A 30 ms event loop lets work that the commands left on the event loop run before the
        // settings are read back.
        QEventLoop idle;
        QTimer::singleShot(30, &idle, &QEventLoop::quit);
        idle.exec();

        // The in-memory options go back to defaults, so the option values LoadSettings returns
        // below must come from disk.
        context.options = Tuseroptions();

        LoadSettings(context.options, context.theme);
        QCOMPARE(context.options.DefaultStudentSortMode, quint8(1));
        QVERIFY(!context.options.PureTextOnly);
        // QColor(0x20, 0x40, 0x60) is stored as 0x604020: blue in the high byte, red in the low
        // byte.
        QCOMPARE(context.theme.DefDocColor, 0x604020u);
        TPrinterSettings printing;
        ReadPrinterSettings(SettingsKey, printing);
        // Checking "preview before print" stores PrintDirectly as false.
        QVERIFY(!printing.PrintDirectly);
    }

    void cancelledOptionsStillWriteThePrinterStore()
    {
        Tmainform *w = make();
        scriptOptions(
            [](TfrmOptions *d) { child<QCheckBox>(d, "cbSavePrinterSettings")->setChecked(true); },
            QStringLiteral("btnCancel"));
        child<QAction>(w, "mOptionsSettings")->trigger();
        // Cancel leaves context.printer.AutoDetect false, yet the store still gets an integer
        // AutoDetect of 0: with cbSavePrinterSettings checked, the printer store is written on
        // either button.
        QVERIFY(!context.printer.AutoDetect);
        UserStoreKey store(SettingsKey + PrinterStoreKey);
        QCOMPARE(store.valueType(QStringLiteral("AutoDetect")), UserStoreKey::Type::Integer);
        QCOMPARE(store.integerValue(QStringLiteral("AutoDetect")), 0);
    }

    void backupOptionsReachTheAutomaticBackups()
    {
        Tmainform *w = make();
        const QString stick = home->file(QStringLiteral("U盘"));
        // The folder dialog always answers the stick path, so pressing SpeedButton_backupfolder
        // fills the folder field with it.
        DialogService::setDirectoryHandler([stick](QWidget *, const QString &, const QString &,
                                                   const QString &) { return stick; });
        bool shownOn = false;
        scriptOptions([&shownOn](TfrmOptions *d) {
            shownOn = child<QCheckBox>(d, "CheckBox_autobackup")->isChecked();
            child<QCheckBox>(d, "CheckBox_autobackup")->setChecked(false);
            child<QPushButton>(d, "SpeedButton_backupfolder")->click();
        });
        child<QAction>(w, "mOptionsSettings")->trigger();
        // Backups start on in a fresh context; unticking the box turns off both the stored option
        // and the running backups.
        QVERIFY(shownOn);
        QCOMPARE(context.options.AutoBackup, 0);
        QCOMPARE(context.options.AutoBackupFolder, stick);
        QVERIFY(!context.data->Backups.enabled());
        // The chosen folder reaches both AutoBackupFolder and the backups' extra folder.
        QCOMPARE(context.data->Backups.extraFolder(), stick);

        // An emptied folder is no folder.
        scriptOptions([](TfrmOptions *d) {
            child<QCheckBox>(d, "CheckBox_autobackup")->setChecked(true);
            // Two spaces count as no folder: the extra folder ends up empty while backups are
            // enabled again.
            child<QLineEdit>(d, "Edit_backupfolder")->setText(QStringLiteral("  "));
        });
        child<QAction>(w, "mOptionsSettings")->trigger();
        QVERIFY(context.data->Backups.enabled());
        QVERIFY(context.data->Backups.extraFolder().isEmpty());
    }

    void plainTextOptionSwitchesTheOpenEditor()
    {
        home.reset();
        Store store;
        // The window works on the fixture's shared data, so the class and student built by Store
        // are there when makeWithStudent selects them.
        context.data = store.shared();
        Tmainform *w = makeWithStudent(false);
        // With PureTextOnly false the editor starts in rich mode and the paragraph buttons are
        // enabled.
        QVERIFY(!child<TRichEdit>(w, "RTFPY")->plainTextMode());
        QVERIFY(child<QAction>(w, "BtnCenterAlign")->isEnabled());
        scriptOptions(
            [](TfrmOptions *d) { child<QCheckBox>(d, "cbPureTextOnly")->setChecked(true); });
        child<QAction>(w, "mOptionsSettings")->trigger();
        QVERIFY(child<TRichEdit>(w, "RTFPY")->plainTextMode());
        QVERIFY(!child<TRichEdit>(w, "RTFPY")->acceptRichText());
        // A plain comment has no paragraph format: the buttons say so at once.
        QVERIFY(!child<QAction>(w, "BtnCenterAlign")->isEnabled());
        // Nor character formatting: plain comments keep none.
        QVERIFY(!child<QAction>(w, "Btnfontbold")->isEnabled());
        // Switching modes keeps the loaded text and does not mark it modified.
        QVERIFY(!child<TRichEdit>(w, "RTFPY")->modified());
        QCOMPARE(child<TRichEdit>(w, "RTFPY")->toPlainText(), QStringLiteral("已有评语"));
    }

    void captionsAndHintsFollowTheOptions()
    {
        Tmainform *w = make();
        // Toolbar0's style is recorded to show that the captions option leaves it alone in both
        // directions.
        const Qt::ToolButtonStyle bar0 = child<QToolBar>(w, "Toolbar0")->toolButtonStyle();
        QCOMPARE(child<QToolBar>(w, "Toolbar1")->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        scriptOptions([](TfrmOptions *d) {
            child<QCheckBox>(d, "CheckBox_displaytoolbarcaptions")->setChecked(false);
            child<QCheckBox>(d, "CheckBox_hint_button")->setChecked(false);
        });
        child<QAction>(w, "mOptionsSettings")->trigger();
        QCOMPARE(child<QToolBar>(w, "Toolbar1")->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QCOMPARE(child<QToolBar>(w, "Toolbar2")->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QCOMPARE(child<QToolBar>(w, "Toolbar0")->toolButtonStyle(), bar0);
        // Turning off button hints marks the formatting toolbar tavHintsOn false, while pane
        // hints, a separate option, keep tvHope on.
        QCOMPARE(child<QToolBar>(w, "tbRTF1")->property("tavHintsOn").toBool(), false);
        QCOMPARE(child<QTreeWidget>(w, "tvHope")->property("tavHintsOn").toBool(), true);

        scriptOptions([](TfrmOptions *d) {
            child<QCheckBox>(d, "CheckBox_displaytoolbarcaptions")->setChecked(true);
        });
        // Turning captions back on restores text beside icons on Toolbar2.
        child<QAction>(w, "mOptionsSettings")->trigger();
        QCOMPARE(child<QToolBar>(w, "Toolbar2")->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QCOMPARE(child<QToolBar>(w, "Toolbar0")->toolButtonStyle(), bar0);
    }

    void optionsDialogTakesTheInterfaceColour()
    {
        context.theme.InterfaceColor = 0x3366CC;
        TfrmOptions dialog(context.options, context.printer, context.theme);
        dialog.show();
        // The dialog's window colour is the theme's interface colour converted by WinColor.
        QCOMPARE(dialog.palette().color(QPalette::Window), WinColor(0x3366CC));
    }

    // ------------------------------------------------------------ colours, fonts, themes

    void cancelledColourAndFontDialogsChangeNothing_data()
    {
        QTest::addColumn<QString>("command");
        // One row per command that opens a colour or font dialog, including the popup commands
        // pmBackGround and pmDefFont.
        for (const char *name :
             {"mOptionsThemesBackColor", "m_select_background_py", "m_select_background_example",
              "m_select_background_word", "m_select_pyfont", "m_select_examplefont",
              "m_select_wordfont", "pmBackGround", "pmDefFont"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void cancelledColourAndFontDialogsChangeNothing()
    {
        QFETCH(QString, command);
        int asked = 0;
        // An invalid QColor stands for a cancelled colour dialog.
        DialogService::setColorHandler([&asked](const QColor &, QWidget *) {
            ++asked;
            return QColor();
        });
        // The font handler changes the font it was given yet reports false, so a command that used
        // the font after a cancel would end up at size 30.
        DialogService::setFontHandler([&asked](QFont *font, QWidget *) {
            ++asked;
            font->setPointSize(30);
            return false;
        });
        Tmainform *w = make();
        const QString sheet = w->styleSheet();
        const QColor editor = baseOf(child<TRichEdit>(w, "RTFPY"));
        const QColor viewer = baseOf(child<TRichEdit>(w, "RTF1"));
        const QColor tree = baseOf(child<QTreeWidget>(w, "tvClass"));
        const QFont treeFont = child<QTreeWidget>(w, "tvClass")->font();
        child<QAction>(w, command)->trigger();
        // Each command, whichever kind, opens exactly one dialog.
        QCOMPARE(asked, 1);
        QCOMPARE(context.theme.InterfaceColor, TMyTheme().InterfaceColor);
        QCOMPARE(context.theme.DefDocColor, TMyTheme().DefDocColor);
        QCOMPARE(context.theme.ExampleColor, TMyTheme().ExampleColor);
        QCOMPARE(context.theme.WordColor, TMyTheme().WordColor);
        QCOMPARE(context.options.pyfont, TFontSetting());
        QCOMPARE(context.options.examplefont, TFontSetting());
        QCOMPARE(context.options.wordfont, TFontSetting());
        // The stylesheet, the pane backgrounds and the tree font are compared with their values
        // from before the command, so the screen is unchanged too.
        QCOMPARE(w->styleSheet(), sheet);
        QCOMPARE(baseOf(child<TRichEdit>(w, "RTFPY")), editor);
        QCOMPARE(baseOf(child<TRichEdit>(w, "RTF1")), viewer);
        QCOMPARE(baseOf(child<QTreeWidget>(w, "tvClass")), tree);
        QCOMPARE(child<QTreeWidget>(w, "tvClass")->font(), treeFont);
    }

    void storedBackgroundsShowAndOutliveThemeChanges()
    {
        context.theme.DefDocColor = 0x112233;
        context.theme.ExampleColor = 0x445566;
        context.theme.WordColor = 0x778899;
        Tmainform *w = make();
        // The pane backgrounds come from the theme's stored colours, and the word tree's text
        // colour comes from wordfont.
        const auto verify = [this, w] {
            QCOMPARE(baseOf(child<TRichEdit>(w, "RTFPY")), WinColor(0x112233));
            QCOMPARE(baseOf(child<TRichEdit>(w, "RTFOldPY")), WinColor(0x445566));
            QCOMPARE(baseOf(child<QTreeWidget>(w, "tvFriend")), WinColor(0x778899));
            QCOMPARE(child<QTreeWidget>(w, "tvFriend")->palette().color(QPalette::Text),
                     context.options.wordfont.qcolor());
        };
        verify();
        DialogService::setColorHandler([](const QColor &, QWidget *) { return QColor(Qt::red); });
        // A new interface colour leaves the three pane colours as they were.
        child<QAction>(w, "mOptionsThemesBackColor")->trigger();
        verify();
        // The theme menu's items exist only after aboutToShow, so the signal is emitted before the
        // theme action is looked up.
        emit child<QMenu>(w, "mOptionsThemes")->aboutToShow();
        child<QAction>(child<QMenu>(w, "mOptionsThemes"),
                       QStringLiteral("MRUThemes_Stripes_Style_D"))
            ->trigger();
        // Changing the theme keeps the stored backgrounds as well.
        verify();
    }

    void chosenBackgroundsReachTheirPanes()
    {
        Tmainform *w = make();
        QColor next;
        // next is read when the dialog is asked, so each command below gets the colour set just
        // before it.
        DialogService::setColorHandler([&next](const QColor &, QWidget *) { return next; });
        next = QColor(0x10, 0x20, 0x30);
        child<QAction>(w, "m_select_background_py")->trigger();
        // The theme stores the colour through ColorToWin, while the pane shows the chosen QColor
        // itself.
        QCOMPARE(context.theme.DefDocColor, ColorToWin(next));
        QCOMPARE(baseOf(child<TRichEdit>(w, "RTFPY")), next);
        // The font size box takes the editor's background too.
        QCOMPARE(baseOf(child<QComboBox>(w, "FontSizeComboBox")), next);

        next = QColor(0x40, 0x50, 0x60);
        child<QAction>(w, "m_select_background_example")->trigger();
        QCOMPARE(context.theme.ExampleColor, ColorToWin(next));
        for (QWidget *viewer : {child<TRichEdit>(w, "RTFOldPY"), child<TRichEdit>(w, "RTF0"),
                                child<TRichEdit>(w, "RTF1"), child<TRichEdit>(w, "RTF2")})
            QCOMPARE(baseOf(viewer), next);
        // Changing the example colour leaves the editor on its own colour.
        QCOMPARE(baseOf(child<TRichEdit>(w, "RTFPY")), QColor(0x10, 0x20, 0x30));

        next = QColor(0x70, 0x80, 0x90);
        child<QAction>(w, "m_select_background_word")->trigger();
        QCOMPARE(context.theme.WordColor, ColorToWin(next));
        QCOMPARE(baseOf(child<QTreeWidget>(w, "tvGeneral")), next);
        QCOMPARE(baseOf(child<QTreeWidget>(w, "tvHope")), next);

        next = QColor(0xA0, 0xB0, 0xC0);
        child<QAction>(w, "mOptionsThemesBackColor")->trigger();
        QCOMPARE(context.theme.InterfaceColor, ColorToWin(next));
        // The interface colour reaches the window through its stylesheet, as the colour's name
        // compared without regard to case.
        QVERIFY(w->styleSheet().contains(next.name(), Qt::CaseInsensitive));
    }

    void chosenFontsReachTheirPanes()
    {
        Tmainform *w = makeWithStudent(false);
        const QFont editorFont = child<TRichEdit>(w, "RTFPY")->font();
        int size = 0;
        // Every font dialog answers Courier, at the size set just before each command.
        DialogService::setFontHandler([&size](QFont *font, QWidget *) {
            font->setFamily(QStringLiteral("Courier"));
            font->setPointSize(size);
            return true;
        });
        size = 21;
        child<QAction>(w, "m_select_pyfont")->trigger();
        QCOMPARE(context.options.pyfont.size, 21);
        // The editor shows the new default only with the next comment it loads.
        QCOMPARE(child<TRichEdit>(w, "RTFPY")->font(), editorFont);

        size = 15;
        child<QAction>(w, "m_select_examplefont")->trigger();
        QCOMPARE(context.options.examplefont.size, 15);
        for (QWidget *viewer : {child<TRichEdit>(w, "RTFOldPY"), child<TRichEdit>(w, "RTF0"),
                                child<TRichEdit>(w, "RTF1"), child<TRichEdit>(w, "RTF2")})
            QCOMPARE(viewer->font().pointSize(), 15);
        // RTF0's current character format takes 15 points too, so text added to it later uses the
        // new size.
        QCOMPARE(child<TRichEdit>(w, "RTF0")->currentCharFormat().font().pointSize(), 15);

        size = 13;
        child<QAction>(w, "m_select_wordfont")->trigger();
        QCOMPARE(context.options.wordfont.size, 13);
        QCOMPARE(child<QTreeWidget>(w, "tvGeneral")->font().pointSize(), 13);
        // tvHope takes the family as well as the size.
        QCOMPARE(child<QTreeWidget>(w, "tvHope")->font().family(), QStringLiteral("Courier"));
    }

    void restoreDefaultsAppliesAtOnceButTheInterfaceColour_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("ok") << int(MessageBox::Result::Ok);
        QTest::newRow("cancel") << int(MessageBox::Result::Cancel);
    }
    void restoreDefaultsAppliesAtOnceButTheInterfaceColour()
    {
        QFETCH(int, answer);
        // config.dat holds the fonts that the restore command falls back to; a section may leave
        // out keys, as the word font section leaves out name and colour.
        home->write(QStringLiteral("config.dat"),
                    "[originalpyfont]\r\nname=Courier\r\nsize=14\r\ncolor=255\r\n"
                    "[originalexamplefont]\r\nname=Courier\r\nsize=11\r\n"
                    "[originalwordfont]\r\nsize=16\r\n");
        context.theme.InterfaceColor = 0x336699;
        context.theme.DefDocColor = 0x111111;
        context.theme.ExampleColor = 0x222222;
        context.theme.WordColor = 0x333333;
        context.theme.ClientColor = 0x444444;
        context.options.pyfont.size = 30;
        context.options.Teacherfont.size = 31;
        Tmainform *w = makeWithStudent(false);
        // pmInsert1 changes the editor, so the test can check that restoring defaults keeps the
        // unsaved comment marked modified.
        child<QAction>(w, "pmInsert1")->trigger();
        QVERIFY(child<TRichEdit>(w, "RTFPY")->modified());
        const QString sheet = w->styleSheet();
        const TMyTheme themeBefore = context.theme;
        const Tuseroptions optionsBefore = context.options;

        // The scripted box answers the confirmation with this row's button.
        boxes->answer(MessageBox::Result(answer));
        child<QAction>(w, "m_select_defaultsettings")->trigger();
        QCOMPARE(boxes->count(), 1);
        QCOMPARE(boxes->last().text, QStringLiteral("确实要恢复为默认的字体和背景设置吗？"));
        // Cancel is the confirmation's default button.
        QCOMPARE(boxes->last().defaultButton, MessageBox::Result::Cancel);
        // Cancel changes neither the stored settings nor the editor background.
        if (MessageBox::Result(answer) == MessageBox::Result::Cancel) {
            QCOMPARE(context.theme.DefDocColor, themeBefore.DefDocColor);
            QCOMPARE(context.options.pyfont, optionsBefore.pyfont);
            QCOMPARE(baseOf(child<TRichEdit>(w, "RTFPY")), WinColor(0x111111));
            return;
        }
        QCOMPARE(context.options.pyfont.name, QStringLiteral("Courier"));
        QCOMPARE(context.options.pyfont.size, 14);
        QCOMPARE(context.options.examplefont.size, 11);
        // Keys missing from a section give the font defaults.
        QCOMPARE(context.options.wordfont.size, 16);
        QCOMPARE(context.options.wordfont.name, TFontSetting().name);
        // Teacherfont keeps 31: only the pane fonts are restored from config.dat.
        QCOMPARE(context.options.Teacherfont.size, 31);
        // The interface colour is reset to the default 0xFFF5F5, while ClientColor keeps its
        // 0x444444.
        QCOMPARE(context.theme.InterfaceColor, 0xFFF5F5u);
        QCOMPARE(context.theme.ClientColor, 0x444444u);
        // The restored background is white for the editor, the viewers and the trees alike.
        for (QWidget *pane : {static_cast<QWidget *>(child<TRichEdit>(w, "RTFPY")),
                              static_cast<QWidget *>(child<TRichEdit>(w, "RTF2")),
                              static_cast<QWidget *>(child<QTreeWidget>(w, "tvStudy"))})
            QCOMPARE(baseOf(pane), QColor(Qt::white));
        QCOMPARE(child<QTreeWidget>(w, "tvStudy")->font().pointSize(), 16);
        QCOMPARE(child<TRichEdit>(w, "RTF2")->font().pointSize(), 11);
        // The editor's document default font takes the restored 14 points.
        QCOMPARE(child<TRichEdit>(w, "RTFPY")->document()->defaultFont().pointSize(), 14);
        QVERIFY(child<TRichEdit>(w, "RTFPY")->modified());
        // The window keeps its colour until the next start; a dialog opened now has the new one.
        QCOMPARE(w->styleSheet(), sheet);
        TfrmOptions dialog(context.options, context.printer, context.theme, w);
        dialog.show();
        QCOMPARE(dialog.palette().color(QPalette::Window), WinColor(0xFFF5F5));
    }

    void themeMenuIsBuiltAtEachOpening()
    {
        // The stored name differs from the caption only in case, and the menu still checks Stripes
        // Style B.
        context.theme.ThemeName = QStringLiteral("stripes style b");
        Tmainform *w = make();
        auto open = [w] {
            emit child<QMenu>(w, "mOptionsThemes")->aboutToShow();
            return child<QMenu>(w, "mOptionsThemes")->actions();
        };
        QList<QAction *> items = open();
        QStringList captions;
        for (QAction *a : items)
            captions << a->text();
        // The captions must be exactly the theme names in sorted order.
        QStringList sorted = ThemeNames();
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(captions, sorted);
        QCOMPARE(captions.first(), QStringLiteral("Default"));
        QCOMPARE(captions.at(1), QStringLiteral("Office11 Adaptive"));
        QStringList checked;
        for (QAction *a : items) {
            QVERIFY(a->isCheckable());
            // All items share one exclusive action group, so at most one can be checked.
            QVERIFY(a->actionGroup() && a->actionGroup()->isExclusive());
            QCOMPARE(a->actionGroup(), items.first()->actionGroup());
            if (a->isChecked())
                checked << a->text();
        }
        QCOMPARE(checked, QStringList(QStringLiteral("Stripes Style B")));

        child<QAction>(child<QMenu>(w, "mOptionsThemes"), QStringLiteral("MRUThemes_OfficeXP"))
            ->trigger();
        QCOMPARE(context.theme.ThemeName, QStringLiteral("OfficeXP"));
        // Triggering an item stores its name in the theme and applies that theme to the window.
        QCOMPARE(ActiveThemeName(w), QStringLiteral("OfficeXP"));
        items = open();
        // Reopening rebuilds the list rather than appending to it, so the count still equals the
        // number of theme names.
        QCOMPARE(items.size(), ThemeNames().size());
        checked.clear();
        for (QAction *a : items)
            if (a->isChecked())
                checked << a->text();
        QCOMPARE(checked, QStringList(QStringLiteral("OfficeXP")));
    }

    // ------------------------------------------------------------ About

    void memoryText_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QString>("text");
        // MemoryText gives whole MiB rounded up, with comma thousands separators and a trailing
        // space: 536870913 bytes is one byte past 512 MiB and shows 513MB.
        QTest::newRow("512 MiB") << quint64(536870912) << "512MB ";
        QTest::newRow("512 MiB and a byte") << quint64(536870913) << "513MB ";
        QTest::newRow("one byte") << quint64(1) << "1MB ";
        // 25276018688 bytes is 24105 MiB plus 94208 bytes, which rounds up to 24,106MB.
        QTest::newRow("thousands") << quint64(25276018688) << "24,106MB ";
        QTest::newRow("millions") << quint64(1) * 1048576 * 1234567 << "1,234,567MB ";
    }
    void memoryText()
    {
        QFETCH(quint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(MemoryText(bytes), text);
    }

    void versionText_data()
    {
        QTest::addColumn<QString>("osRelease");
        QTest::addColumn<QString>("kernel");
        QTest::addColumn<QString>("text");
        // The name is PRETTY_NAME from os-release with its quotes removed; the kernel release
        // gives major.minor plus a build from its third number, so 6.1.0-18-amd64 gives 6.1(build
        // 0).
        QTest::newRow("Debian") << "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 "
                                   "(bookworm)\"\nID=debian\n"
                                << "6.1.0-18-amd64"
                                << "Debian GNU/Linux 12 (bookworm) 6.1(build  0)";
        // An unquoted value has its backslash escapes removed; 6.18.44-fc-v1607 gives build 44.
        QTest::newRow("unquoted, patch level") << "PRETTY_NAME=Arch\\ Linux\n"
                                               << "6.18.44-fc-v1607"
                                               << "Arch Linux 6.18(build  44)";
        // Without os-release the name is empty, so the text starts with a space.
        QTest::newRow("no os-release") << ""
                                       << "5.10"
                                       << " 5.10(build  0)";
    }
    void versionText()
    {
        QFETCH(QString, osRelease);
        QFETCH(QString, kernel);
        QFETCH(QString, text);
        home->write(QStringLiteral("os-release"), osRelease.toUtf8());
        // The three sources are the os-release path, the meminfo path and the kernel release
        // string, in that order.
        SetSystemInfoSources({home->file(QStringLiteral("os-release")), {}, kernel});
        QCOMPARE(GetWindowsVersionText(), text);
        // With a service pack, the build number is followed by a colon and the pack's text.
        QCOMPARE(FormatVersionText(QStringLiteral("X"), 5, 1, 2600, QStringLiteral("SP3")),
                 QStringLiteral("X 5.1(build 2600:SP3)"));
    }

    void aboutBoxShowsSystemAndMemory()
    {
        home->write(QStringLiteral("os-release"),
                    "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
        // A MemTotal of 524288 kB is 512 MiB, which the box shows as 512MB.
        home->write(QStringLiteral("meminfo"), "MemTotal:         524288 kB\nMemFree: 1 kB\n");
        SetSystemInfoSources({home->file(QStringLiteral("os-release")),
                              home->file(QStringLiteral("meminfo")), QStringLiteral("6.1.0-18")});
        context.theme.InterfaceColor = 0x00FF00;
        Tmainform *w = make();
        bool shown = false;
        scriptDialogs([&shown](QDialog *dialog) {
            auto *about = qobject_cast<TForm_about *>(dialog);
            QVERIFY(about);
            about->show();
            shown = true;
            QCOMPARE(about->windowTitle(), QStringLiteral("关于"));
            QCOMPARE(child<QLabel>(about, "productname")->text(), QStringLiteral("Tavorin"));
            QCOMPARE(child<QLabel>(about, "Label1")->text(),
                     QStringLiteral("轻轻松松写评语，实实在在给教师减负！"));
            QCOMPARE(child<QLineEdit>(about, "lblos")->text(),
                     QStringLiteral("Debian GNU/Linux 12 (bookworm) 6.1(build  0)"));
            QCOMPARE(child<QLineEdit>(about, "lblmemory")->text(), QStringLiteral("512MB "));
            QVERIFY(child<QLineEdit>(about, "lblos")->isReadOnly());
            QCOMPARE(about->size(), QSize(376, 216));
            QCOMPARE(about->palette().color(QPalette::Window), WinColor(0x00FF00));
            // Escape closes the About box.
            QTest::keyClick(about, Qt::Key_Escape);
            QVERIFY(!about->isVisible());
        });
        child<QAction>(w, "BtnAbout")->trigger();
        QVERIFY(shown);
        // Every source could be read, so no message box opened.
        QCOMPARE(boxes->count(), 0);

        shown = false;
        scriptDialogs([&shown](QDialog *dialog) {
            dialog->show();
            // Button_click accepts and hides the About box opened from the help menu.
            child<QPushButton>(dialog, QStringLiteral("Button_click"))->click();
            shown = !dialog->isVisible() && dialog->result() == QDialog::Accepted;
        });
        child<QAction>(w, "m_help_about")->trigger();
        QVERIFY(shown);
    }

    void fontSizesByNameOrPoints_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qreal>("points"); // 0: not a size
        QTest::addColumn<QString>("shown");
        // Size names map to points, from 初号 at 42 down to 八号 at 5, with 五号 at 10.5.
        QTest::newRow("largest name") << "初号" << 42.0 << "初号";
        QTest::newRow("half point name") << "五号" << 10.5 << "五号";
        QTest::newRow("smallest name") << "八号" << 5.0 << "八号";
        // A point size that matches a name is shown by that name: 12 shows 小四.
        QTest::newRow("points of a name") << "12" << 12.0 << "小四";
        QTest::newRow("points of none") << " 13 " << 13.0 << "13";
        QTest::newRow("half points") << "13.5" << 13.5 << "13.5";
        QTest::newRow("largest") << "1638" << 1638.0 << "1638";
        // 1638 is the largest size accepted; 1639, zero and two decimal places are all rejected.
        QTest::newRow("too large") << "1639" << 0.0 << "";
        QTest::newRow("zero") << "0" << 0.0 << "";
        QTest::newRow("two decimals") << "10.25" << 0.0 << "";
        QTest::newRow("part of a name") << "小" << 0.0 << "";
        QTest::newRow("no such name") << "九号" << 0.0 << "";
    }
    void fontSizesByNameOrPoints()
    {
        QFETCH(QString, typed);
        QFETCH(qreal, points);
        QFETCH(QString, shown);
        qreal size = -1;
        // ParseFontSize returns whether the text is a size and writes the points when it is.
        QCOMPARE(ParseFontSize(typed, &size), points > 0);
        if (points > 0) {
            QCOMPARE(size, points);
            QCOMPARE(FontSizeText(size), shown);
        }
        // What the box lets through while it is typed: anything on the way to a size.
        QComboBox box;
        SetUpFontSizeBox(&box);
        int at = 0;
        QString text = typed;
        // Only rows that parse may validate as Acceptable; a prefix of a name is Intermediate,
        // while an unknown name or a second decimal place is Invalid.
        const QValidator::State state = box.lineEdit()->validator()->validate(text, at);
        QVERIFY(state != QValidator::Acceptable || points > 0);
        if (typed == QStringLiteral("小"))
            QCOMPARE(state, QValidator::Intermediate);
        if (typed == QStringLiteral("九号") || typed == QStringLiteral("10.25"))
            QCOMPARE(state, QValidator::Invalid);
    }

    void aboutBoxOpensWithWhatItCouldRead()
    {
        // Both files are missing, so only the kernel string can be read.
        SetSystemInfoSources({home->file(QStringLiteral("none")),
                              home->file(QStringLiteral("none")), QStringLiteral("6.1.0")});
        TForm_about about(context.theme);
        // One information message, captioned 提示, reports that some information could not be read,
        // and the box still opens.
        QCOMPARE(boxes->texts(), QStringList(QStringLiteral("某些信息不能取得")));
        QCOMPARE(boxes->last().caption, QStringLiteral("提示"));
        QCOMPARE(boxes->last().icon, MessageBox::Icon::Information);
        QCOMPARE(child<QLineEdit>(&about, "lblmemory")->text(), QString());
        // The memory field stays empty, and the OS text has no name before the kernel version.
        QCOMPARE(child<QLineEdit>(&about, "lblos")->text(), QStringLiteral(" 6.1(build  0)"));
    }
};

QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
