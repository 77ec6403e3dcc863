#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTest>
#include <QWidget>
#include <memory>
#include <source_location>

namespace tav::test {

namespace detail {

// The window an object sits in; popups (menus) belong to the window that opened them.
inline QObject *OwningWindow(QObject *object)
{
    for (QObject *at = object; at; at = at->parent()) {
        auto *widget = qobject_cast<QWidget *>(at);
        if (widget && widget->isWindow() && widget->windowType() != Qt::Popup)
            return widget;
    }
    return nullptr;
}

// The test cannot go on without the control: the failure is recorded where the test asked.
[[noreturn]] inline void MissingControl(const QByteArray &message, const std::source_location &at)
{
    // Helper programs the tests start run outside a test function.
    if (QTest::currentTestFunction())
        QTest::qFail(message.constData(), at.file_name(), int(at.line()));
    qFatal("%s", message.constData());
}

} // namespace detail

// The control or action named name in window (or in a dialog it owns), as a T. When several
// carry the name, the one in window itself wins over one in a child window. A missing control,
// or one of another type, fails the test with its name.
template <class T>
T *child(QObject *window, const QString &name,
         std::source_location at = std::source_location::current())
{
    if (!window)
        detail::MissingControl("no window to look for " + name.toUtf8() + " in", at);
    const QList<QObject *> named = window->findChildren<QObject *>(name);
    T *found = nullptr;
    for (QObject *candidate : named) {
        T *typed = qobject_cast<T *>(candidate);
        if (!typed)
            continue;
        if (!found || detail::OwningWindow(candidate) == window)
            found = typed;
        if (detail::OwningWindow(candidate) == window)
            break;
    }
    if (found)
        return found;
    if (named.isEmpty())
        detail::MissingControl("no control named " + name.toUtf8(), at);
    detail::MissingControl("control " + name.toUtf8() + " is a " +
                               named.first()->metaObject()->className() + ", not a " +
                               T::staticMetaObject.className(),
                           at);
}

template <class T>
T *child(QObject *window, const char *name,
         std::source_location at = std::source_location::current())
{
    return child<T>(window, QString::fromUtf8(name), at);
}

template <class T, class W>
T *child(const std::unique_ptr<W> &window, const char *name,
         std::source_location at = std::source_location::current())
{
    return child<T>(window.get(), QString::fromUtf8(name), at);
}

template <class T, class W>
T *child(const std::unique_ptr<W> &window, const QString &name,
         std::source_location at = std::source_location::current())
{
    return child<T>(window.get(), name, at);
}

} // namespace tav::test
