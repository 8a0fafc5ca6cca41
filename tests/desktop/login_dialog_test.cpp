// tests/desktop/login_dialog_test.cpp: the login dialog shows the suggested user id, hides the
// password as it is typed, and answers what was typed, or nothing when cancelled; the server's
// password dialog likewise, naming the database.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "desktop/login_dialog.hpp"

namespace {

// Acts on the dialog once it is up: checks its fields, types, and accepts or cancels.
void WhenShown(bool accept, std::string& seen_user, bool& password_hidden) {
  QTimer::singleShot(0, [=, &seen_user, &password_hidden] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* user = dialog->findChild<QLineEdit*>("user_id");
    auto* password = dialog->findChild<QLineEdit*>("password");
    ASSERT_TRUE(user != nullptr && password != nullptr);
    seen_user = user->text().toStdString();
    password_hidden = password->echoMode() == QLineEdit::Password;
    user->setText("boss");
    password->setText("boss-demo");
    accept ? dialog->accept() : dialog->reject();
  });
}

TEST(LoginDialog, AsksWithTheSuggestionAndHidesThePassword) {
  for (const bool accept : {true, false}) {
    std::string seen_user;
    bool password_hidden = false;
    WhenShown(accept, seen_user, password_hidden);
    host::Credentials credentials{"clerk1", ""};
    EXPECT_EQ(desktop::AskLogin(credentials), accept);
    EXPECT_EQ(seen_user, "clerk1");
    EXPECT_TRUE(password_hidden);
    EXPECT_EQ(credentials.user_id, "boss");
    EXPECT_EQ(credentials.password, accept ? "boss-demo" : "") << "a cancel answers no password";
  }
}

// The server's password dialog names the database and the server's last answer, hides what is
// typed, and answers it only on OK.
TEST(ServerPasswordDialog, NamesTheDatabaseHidesThePasswordAndAnswersItOnlyOnOk) {
  for (const bool accept : {true, false}) {
    std::string shown, why;
    bool hidden = false;
    QTimer::singleShot(0, [&, accept] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      auto* password = dialog->findChild<QLineEdit*>("password");
      ASSERT_NE(password, nullptr);
      for (auto* label : dialog->findChildren<QLabel*>()) shown += label->text().toStdString() + "\n";
      if (auto* answer = dialog->findChild<QLabel*>("why")) why = answer->text().toStdString();
      hidden = password->echoMode() == QLineEdit::Password;
      password->setText("s3cret");
      accept ? dialog->accept() : dialog->reject();
    });
    std::string password = "untouched";
    EXPECT_EQ(desktop::AskServerPassword("host=db1 dbname=wms user=clerk1",
                                         "password authentication failed", password),
              accept);
    EXPECT_NE(shown.find("host=db1 dbname=wms user=clerk1"), std::string::npos) << shown;
    EXPECT_EQ(why, "password authentication failed");
    EXPECT_TRUE(hidden);
    EXPECT_EQ(password, accept ? "s3cret" : "untouched");
  }
}

}  // namespace
