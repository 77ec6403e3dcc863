/*
 * Routes every message box through one replaceable backend held in a function-local static, so the
 * GUI and tests install theirs with setBackend, and show either forwards the request or answers it
 * itself.
 */
#include "messagebox.h"

namespace tav {

namespace {
MessageBox::Backend &currentBackend()
{
    static MessageBox::Backend backend;
    return backend;
}
} // namespace

void MessageBox::setBackend(Backend backend)
{
    currentBackend() = std::move(backend);
}

// Returns a copy of the installed backend, which is empty when none was set.
MessageBox::Backend MessageBox::backend()
{
    return currentBackend();
}

MessageBox::Result MessageBox::show(const Request &request)
{
    auto &backend = currentBackend();
    if (!backend) {
        // Without a GUI nobody can answer: take the default button.
        return request.defaultButton;
    }
    return backend(request);
}

MessageBox::Result MessageBox::show(const QString &text, const QString &caption, Icon icon,
                                    Buttons buttons, Result defaultButton)
{
    Request request;
    request.text = text;
    request.caption = caption;
    request.icon = icon;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    return show(request);
}

// These three use only an Ok button with Ok as the default and drop the answer.
void MessageBox::error(const QString &text, const QString &caption)
{
    show(text, caption, Icon::Error);
}

void MessageBox::info(const QString &text, const QString &caption)
{
    show(text, caption, Icon::Information);
}

void MessageBox::warning(const QString &text, const QString &caption)
{
    show(text, caption, Icon::Warning);
}

} // namespace tav
