#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace jxc::test {

// Drives the next modal dialog of type T from the event loop its exec() runs, so no test blocks on it:
// action runs once the dialog is up. When none shows within a few seconds, or the one driven is still
// up a few seconds after the action, the test fails and the dialog is closed.
template <class T> void onModal(std::function<void(T&)> action) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    auto tries = std::make_shared<int>(0);
    auto driven = std::make_shared<QPointer<T>>();
    QObject::connect(timer, &QTimer::timeout, [timer, tries, driven, action] {
        const auto finish = [timer] {
            timer->stop();
            timer->deleteLater();
        };
        if (!driven->isNull() || *tries < 0) { // acted: wait for the dialog to go
            if (driven->isNull() || !(*driven)->isVisible()) return finish();
            if (--*tries < -500) {
                finish();
                ADD_FAILURE() << "the driven modal dialog stayed open";
                (*driven)->close();
            }
            return;
        }
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            *driven = dialog;
            *tries = -1;
            action(*dialog);
            return;
        }
        if (++*tries > 500) {
            finish();
            ADD_FAILURE() << "the expected modal dialog did not show";
            if (QWidget* w = QApplication::activeModalWidget()) w->close();
        }
    });
    timer->start();
}

} // namespace jxc::test
