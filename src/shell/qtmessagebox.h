#pragma once

#include "messagebox.h"

namespace tav {

// Shows a message box request with QMessageBox, owned by the active window.
MessageBox::Result ShowQtMessageBox(const MessageBox::Request &request);

// Makes QMessageBox the backend of the message box service.
void InstallQtMessageBox();

} // namespace tav
