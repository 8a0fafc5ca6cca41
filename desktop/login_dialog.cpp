// desktop/login_dialog.cpp: AskLogin and AskServerPassword as QDialogs.
#include "desktop/login_dialog.hpp"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "desktop/units.hpp"

namespace desktop {

namespace {

// A field that never shows what is typed.
QLineEdit* PasswordField(QDialog& dialog) {
  // The dialog owns the field, so callers may use the pointer only while the dialog exists.
  auto* field = new QLineEdit(&dialog);
  field->setObjectName(QStringLiteral("password"));
  field->setEchoMode(QLineEdit::Password);
  return field;
}

// OK (named `ok`) accepts the dialog, 取消 rejects it.
QDialogButtonBox* Buttons(QDialog& dialog, const QString& ok) {
  // The two signals end the caller's exec() with Accepted or Rejected, which is all the dialogs
  // below look at.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(ok);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  return buttons;
}

}  // namespace

// Runs its own event loop in exec() and reads the fields afterwards, while the dialog still exists
// on the stack. The focus starts on the password when a user id is suggested, otherwise on the
// user id.
bool AskLogin(host::Credentials& credentials, QWidget* parent) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("login"));
  dialog.setWindowTitle(QStringLiteral("登录"));
  auto* user = new QLineEdit(Q(credentials.user_id), &dialog);
  user->setObjectName(QStringLiteral("user_id"));
  // The limit also cuts a suggested id that is longer.
  user->setMaxLength(10);  // c_user.id is char(10)
  QLineEdit* password = PasswordField(dialog);
  QDialogButtonBox* buttons = Buttons(dialog, QStringLiteral("登录"));

  auto* form = new QFormLayout(&dialog);
  form->addRow(QStringLiteral("用户名"), user);
  form->addRow(QStringLiteral("密码"), password);
  form->addRow(buttons);
  dialog.setMinimumWidth(320);
  (credentials.user_id.empty() ? user : password)->setFocus();

  // Escape and the title bar's close button count as rejected, like the cancel button.
  const bool accepted = dialog.exec() == QDialog::Accepted;
  // Taken over even after a cancel, so the typed id can serve as the next suggestion; the password
  // is left as it was.
  credentials.user_id = S(user->text());
  if (accepted) credentials.password = S(password->text());
  // The field's own copy goes now rather than whenever the dialog's memory is reused.
  password->clear();
  return accepted;
}

// The dialog gets no parent here, so it opens as a window of its own.
host::LoginPrompt LoginDialogPrompt() {
  return [](host::Credentials& credentials) { return AskLogin(credentials); };
}

// `why` is empty when there is no earlier answer to show, and its row is then left out of the
// form.
bool AskServerPassword(const std::string& database, const std::string& why, std::string& password,
                       QWidget* parent) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("server_password"));
  dialog.setWindowTitle(QStringLiteral("数据库密码"));
  auto* form = new QFormLayout(&dialog);
  auto* target = new QLabel(QStringLiteral("数据库 %1 要求输入密码。").arg(Q(database)), &dialog);
  target->setWordWrap(true);
  form->addRow(target);
  if (!why.empty()) {
    auto* answer = new QLabel(Q(why), &dialog);
    answer->setObjectName(QStringLiteral("why"));
    answer->setWordWrap(true);
    form->addRow(answer);
  }
  QLineEdit* field = PasswordField(dialog);
  form->addRow(QStringLiteral("密码"), field);
  form->addRow(Buttons(dialog, QStringLiteral("连接")));
  dialog.setMinimumWidth(360);
  field->setFocus();

  const bool accepted = dialog.exec() == QDialog::Accepted;
  // After a cancel the caller's string keeps what it held before, so the result must be checked
  // before using it.
  if (accepted) password = S(field->text());
  // Cleared on both outcomes, after the text has been copied out.
  field->clear();
  return accepted;
}

// Adapts AskServerPassword to the host's callback type, again without a parent widget.
host::PasswordPrompt ServerPasswordPrompt() {
  return [](const std::string& database, const std::string& why, std::string& password) {
    return AskServerPassword(database, why, password);
  };
}

}  // namespace desktop
