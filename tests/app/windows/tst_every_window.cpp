// Every registered form and the main window, shown on a set: one key, one action (no key twice among
// the actions' shortcuts, the menu bar's and the controls' mnemonics, Alt + the underlined letter, and
// no underlined letter twice in one menu), and no window larger than the screen.
#include "AccountSetTest.h"
#include "ScriptedMessages.h"

#include "app/mainwindow/uMain.h"
#include "app/registry/AllForms.h"
#include "db/Connection.h"
#include "db/ServerOps.h"
#include "db/WorkingState.h"
#include "framework/forms/CommonBase.h"
#include "framework/forms/FormRegistry.h"
#include "masterdata/Lookup.h"
#include "masterdata/forms/TfrmSelect.h"
#include "stock/forms/StockCountDialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace jxc;
using jxc::test::AccountSetTest;

namespace {

QString actionName(const QAction* a) {
    const QString text = QString(a->text()).remove(QLatin1Char('&'));
    return a->objectName().isEmpty() ? text : a->objectName() + QLatin1Char(' ') + text;
}

// Who answers which key while a window is active.
class KeyOwners {
public:
    void add(const QKeySequence& key, const QString& owner, const void* id) {
        if (key.isEmpty()) return;
        auto& list = m_owners[key.toString(QKeySequence::PortableText)];
        for (const auto& [known, name] : list)
            if (known == id) return;
        list.append({id, owner});
    }
    bool owns(const QKeySequence& key) const { return m_owners.contains(key.toString(QKeySequence::PortableText)); }
    QString ownerOf(const QKeySequence& key) const {
        const auto list = m_owners.value(key.toString(QKeySequence::PortableText));
        return list.isEmpty() ? QString() : list.first().second;
    }
    QStringList clashes(const QString& where) const {
        QStringList out;
        for (auto it = m_owners.cbegin(); it != m_owners.cend(); ++it) {
            if (it->size() < 2) continue;
            QStringList names;
            for (const auto& owner : *it)
                names << owner.second;
            out << QStringLiteral("%1: %2 -> %3").arg(where, it.key(), names.join(QStringLiteral(" | ")));
        }
        return out;
    }

private:
    QMap<QString, QList<QPair<const void*, QString>>> m_owners;
};

// Keys that act only while the focus is in their own control (an editor's look-up key).
struct FocusKey {
    QKeySequence key;
    QString owner;
};

void addShortcuts(KeyOwners& owners, QAction* a, QList<FocusKey>* focusKeys = nullptr) {
    const bool focusOnly =
        a->shortcutContext() == Qt::WidgetShortcut || a->shortcutContext() == Qt::WidgetWithChildrenShortcut;
    for (const QKeySequence& key : a->shortcuts()) {
        if (focusOnly && focusKeys)
            *focusKeys << FocusKey{key, QStringLiteral("动作 ") + actionName(a)};
        else
            owners.add(key, QStringLiteral("动作 ") + actionName(a), a);
    }
}

// A menu's items: their shortcuts act in the window; their underlined letters only inside the menu,
// where each must be its own.
void walkMenu(QMenu* menu, KeyOwners& window, QStringList& clashes, const QString& path) {
    KeyOwners inside;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        addShortcuts(window, a);
        inside.add(QKeySequence::mnemonic(a->text()), actionName(a), a);
        if (QMenu* sub = a->menu())
            walkMenu(sub, window, clashes, path + QLatin1Char('/') + QString(a->text()).remove(QLatin1Char('&')));
    }
    clashes << inside.clashes(path);
}

// Every clash of the window, named; empty when each key has one owner.
QStringList keyClashes(QWidget* window) {
    KeyOwners owners;
    QList<FocusKey> focusKeys; // clash only with the window's own keys, not with each other's
    QStringList clashes;
    const QString where = window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                         : window->objectName();
    QList<QWidget*> widgets{window};
    widgets += window->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        // Child windows (dialogs kept for later) have keys of their own; popup menus act only through
        // the items also added to a control, which their owner lists.
        if (w->window() != window || qobject_cast<QMenu*>(w)) continue;
        if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            for (QAction* top : bar->actions()) {
                owners.add(QKeySequence::mnemonic(top->text()), QStringLiteral("菜单 ") + actionName(top), top);
                if (top->menu())
                    walkMenu(top->menu(), owners, clashes,
                             where + QLatin1Char('/') + QString(top->text()).remove(QLatin1Char('&')));
            }
            continue;
        }
        for (QAction* a : w->actions()) {
            addShortcuts(owners, a, &focusKeys);
            if (QMenu* m = a->menu(); m && w == window) walkMenu(m, owners, clashes, where);
        }
        if (!w->isVisibleTo(window)) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            owners.add(QKeySequence::mnemonic(b->text()), QStringLiteral("按钮 ") + b->text(), b);
        else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
            owners.add(QKeySequence::mnemonic(l->text()), QStringLiteral("标签 ") + l->text(), l);
        else if (auto* tabs = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                owners.add(QKeySequence::mnemonic(tabs->tabText(i)), QStringLiteral("页 ") + tabs->tabText(i),
                           reinterpret_cast<const char*>(tabs) + i);
    }
    for (const FocusKey& k : focusKeys)
        if (owners.owns(k.key))
            clashes << QStringLiteral("%1: %2 -> %3 | %4")
                           .arg(where, k.key.toString(QKeySequence::PortableText), k.owner, owners.ownerOf(k.key));
    return clashes + owners.clashes(where);
}

void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Closes any modal window other than the one under test that a form opens while it is shown (a report's
// condition dialog), so the walk never waits on one.
class ModalCloser {
public:
    ModalCloser() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog != m_keep.data()) dialog->reject();
        });
        m_timer.start(20);
    }
    void keep(QWidget* w) { m_keep = w; }

private:
    QTimer m_timer;
    QPointer<QWidget> m_keep;
};

} // namespace

TEST(KeyClashCheck, FindsWhatTheWindowsMustNotHold) {
    struct Case {
        const char* name;
        std::function<void(QDialog&)> build;
        bool clash;
    };
    const Case cases[] = {
        {"menu title and action",
         [](QDialog& d) {
             auto* bar = new QMenuBar(&d);
             bar->addMenu(QStringLiteral("系统维护(&S)"));
             auto* a = new QAction(QStringLiteral("保存界面"), &d);
             a->setShortcut(QKeySequence(QStringLiteral("Alt+S")));
             d.addAction(a);
         },
         true},
        {"two actions",
         [](QDialog& d) {
             for (const char* text : {"撤消", "整单折扣"}) {
                 auto* a = new QAction(QString::fromUtf8(text), &d);
                 a->setShortcut(QKeySequence(QStringLiteral("Alt+D")));
                 d.addAction(a);
             }
         },
         true},
        {"button and action",
         [](QDialog& d) {
             auto* layout = new QVBoxLayout(&d);
             layout->addWidget(new QPushButton(QStringLiteral("确定(&O)"), &d));
             auto* a = new QAction(QStringLiteral("打开"), &d);
             a->setShortcut(QKeySequence(QStringLiteral("Alt+O")));
             d.addAction(a);
         },
         true},
        {"two items of one menu",
         [](QDialog& d) {
             auto* bar = new QMenuBar(&d);
             QMenu* m = bar->addMenu(QStringLiteral("文件"));
             m->addAction(QStringLiteral("打开(&O)"));
             m->addAction(QStringLiteral("选项(&O)"));
         },
         true},
        {"focus keys of two editors",
         [](QDialog& d) {
             auto* layout = new QVBoxLayout(&d);
             for (int i = 0; i < 2; ++i) {
                 auto* edit = new QPushButton(QStringLiteral("…"), &d);
                 auto* a = new QAction(QStringLiteral("选择"), edit);
                 a->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
                 a->setShortcutContext(Qt::WidgetShortcut);
                 edit->addAction(a);
                 layout->addWidget(edit);
             }
         },
         false},
        {"focus key and window key",
         [](QDialog& d) {
             auto* layout = new QVBoxLayout(&d);
             auto* edit = new QPushButton(QStringLiteral("…"), &d);
             auto* a = new QAction(QStringLiteral("选择"), edit);
             a->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
             a->setShortcutContext(Qt::WidgetShortcut);
             edit->addAction(a);
             layout->addWidget(edit);
             auto* undo = new QAction(QStringLiteral("撤消"), &d);
             undo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
             d.addAction(undo);
         },
         true},
        {"each key its own",
         [](QDialog& d) {
             auto* bar = new QMenuBar(&d);
             QMenu* m = bar->addMenu(QStringLiteral("系统维护(&S)"));
             m->addAction(QStringLiteral("打开(&O)"));
             auto* a = new QAction(QStringLiteral("导出"), &d);
             a->setShortcut(QKeySequence(QStringLiteral("Alt+E")));
             d.addAction(a);
             auto* layout = new QVBoxLayout(&d);
             layout->addWidget(new QPushButton(QStringLiteral("确定(&O)"), &d));
         },
         false},
    };
    for (const Case& c : cases) {
        QDialog d;
        c.build(d);
        d.show();
        EXPECT_EQ(!keyClashes(&d).isEmpty(), c.clash) << c.name << ": " << keyClashes(&d).join('\n').toStdString();
    }
}

// Every window of the program on a set, the system manager logged in: the main window, each registered
// form, the dictionary editor and the dialogs forms open on the way, each shown in turn.
class EveryWindowTest : public AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        QApplication::setQuitOnLastWindowClosed(false);
        registerAllForms();
        WorkingState& ws = workingState();
        ws.accSetId = m_accSetId;
        ws.operatorCode = QStringLiteral("01");
        ws.operatorName = QStringLiteral("系统管理员");
        ws.workDate = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
    }

    // Calls visit with each window while it is shown (its name when it has no object name of its own).
    void walkWindows(const std::function<void(QWidget& window)>& visit) {
        ModalCloser closer;
        {
            TfrmMain main(*m_conn);
            main.show();
            settle();
            visit(main);
        }
        const QStringList names = FormRegistry::instance().names();
        EXPECT_GT(names.size(), 50) << "every form is registered";
        for (const QString& name : names) {
            TfrmCommonBase* form = FormRegistry::instance().create(name, nullptr);
            ASSERT_NE(form, nullptr) << name.toStdString();
            form->AssignConnection(m_conn.get());
            closer.keep(form);
            form->show();
            settle();
            if (form->objectName().isEmpty()) form->setObjectName(name);
            visit(*form);
            m_messages.answer(true); // leave without saving when asked
            form->close();
            settle();
            delete form;
            // A form that worked on the registry (the set chooser) leaves the connection there.
            ASSERT_TRUE(UseDatabase(*m_conn, QStringLiteral("t1")));
        }
        QDialog* view = FormRegistry::instance().createStandalone(QStringLiteral("TSysView"), *m_conn, nullptr);
        ASSERT_NE(view, nullptr);
        view->show();
        settle();
        visit(*view);
        delete view;
        // Dialogs the forms open on the way.
        std::vector<std::unique_ptr<TfrmCommonBase>> dialogs;
        dialogs.push_back(std::make_unique<TfrmSelectCheck>(*m_conn));
        dialogs.push_back(std::make_unique<TfrmOptionsA_Chk>());
        dialogs.push_back(std::make_unique<TfrmOptionsB_Chk>());
        dialogs.push_back(std::make_unique<TfrmSelect>(selectionRequest(LookupKind::Goods, QString())));
        for (const auto& dialog : dialogs) {
            dialog->AssignConnection(m_conn.get());
            closer.keep(dialog.get());
            dialog->show();
            settle();
            visit(*dialog);
            dialog->reject();
        }
    }

    WorkingStateGuard m_state;
    test::ScriptedMessages m_messages;
};
JXC_INSTANTIATE_BACKENDS(EveryWindowTest);

TEST_P(EveryWindowTest, EachKeyHasOneAction) {
    QStringList clashes;
    walkWindows([&](QWidget& window) { clashes << keyClashes(&window); });
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join('\n').toStdString();
}

// No window opens larger than the screen leaves room for (the offscreen screen is 800 x 600).
TEST_P(EveryWindowTest, EachWindowFitsTheScreen) {
    QStringList tooLarge;
    walkWindows([&](QWidget& window) {
        const QSize room = window.screen()->availableGeometry().size();
        if (window.width() > room.width() || window.height() > room.height())
            tooLarge << QStringLiteral("%1: %2 x %3 on %4 x %5")
                            .arg(window.objectName())
                            .arg(window.width())
                            .arg(window.height())
                            .arg(room.width())
                            .arg(room.height());
    });
    EXPECT_TRUE(tooLarge.isEmpty()) << tooLarge.join('\n').toStdString();
}
