// tests/desktop/pdf_dialog_test.cpp: the preview's save-PDF dialog: it leaves the database's
// locks alone even when the clerk walks into the database's folder, opens in the documents
// folder, proposes the bill id as the file name, and speaks Chinese.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QPrintDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include "desktop/window_view.hpp"
#include "desktop_fixture.hpp"
#include "host/db/database.hpp"
#include "host/frame/w_dw_print_preview.hpp"
#include "platform/db/transaction.hpp"
#include "platform/ui/registry.hpp"

namespace {

using Lock = std::tuple<unsigned long, std::string, std::string, std::string>;  // inode, kind, from, to

// This process's POSIX locks on the files with these inodes, from /proc/locks.
std::set<Lock> OwnLocks(const std::set<unsigned long>& inodes) {
  std::set<Lock> locks;
  std::ifstream in("/proc/locks");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string id, type, advisory, kind, pid, device, from, to;
    words >> id >> type;
    if (type == "->") words >> type;  // a waiting lock
    words >> advisory >> kind >> pid >> device >> from >> to;
    if (type != "POSIX" || pid != std::to_string(::getpid())) continue;
    const unsigned long inode = std::stoul(device.substr(device.rfind(':') + 1));
    if (inodes.count(inode) != 0) locks.insert({inode, kind, from, to});
  }
  return locks;
}

unsigned long Inode(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned long>(st.st_ino) : 0;
}

class PdfDialogTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    folder_ = std::filesystem::temp_directory_path() / ("pdf_dialog_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    db_ = (folder_ / "outbound.db").string();
    // The program on a database file, as a clerk runs it: WAL, with its shared-memory file.
    ASSERT_EQ(host::OpenDatabase(sqlca, db_), 0) << sqlca.SQLErrText;
  }
  void TearDown() override {
    DesktopTest::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // Opens the bill's preview, clicks "保存PDF" and runs `script` inside the dialog.
  void InSaveDialog(const std::function<void(QFileDialog&)>& script) {
    InDialog<QFileDialog>("cb_pdf", script);
  }

  // The same for any dialog a preview button opens.
  template <class Dialog>
  void InDialog(const char* button, const std::function<void(Dialog&)>& script) {
    const std::string bill = Scalar("SELECT billid FROM b_outstock WHERE order_id = 'OR0004'");
    ASSERT_FALSE(bill.empty());
    bill_ = bill;
    auto* preview = dynamic_cast<w_dw_print_preview*>(rt::ui::OpenWithParm("w_print_outstock", bill));
    ASSERT_NE(preview, nullptr);
    Settle();
    bool ran = false;
    QTimer::singleShot(50, [&] {
      auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      ran = true;
      script(*dialog);
      dialog->reject();
    });
    QTest::mouseClick(frontend.View(*preview)->findChild<QPushButton*>(button), Qt::LeftButton);
    Settle();
    EXPECT_TRUE(ran) << "the dialog opened";
    rt::ui::Close(*preview);
    Settle();
  }

  std::filesystem::path folder_;
  std::string db_, bill_;
};

// Lets the dialog list a folder: its model reads the entries in a thread of its own.
void ListFolder(QFileDialog& dialog, const QString& folder) {
  dialog.setDirectory(folder);
  auto* model = dialog.findChild<QFileSystemModel*>();
  bool loaded = false;
  if (model != nullptr) {
    QObject::connect(model, &QFileSystemModel::directoryLoaded, [&](const QString&) { loaded = true; });
  }
  for (int i = 0; i < 100 && !loaded; ++i) QTest::qWait(20);
  QTest::qWait(300);  // icons and types of the entries
}

TEST_F(PdfDialogTest, TheDialogInTheDatabaseFolderLeavesTheLocksAndASecondProgramIsHarmless) {
  const std::set<unsigned long> inodes = {Inode(db_), Inode(db_ + "-wal"), Inode(db_ + "-shm")};
  const std::set<Lock> before = OwnLocks(inodes);
  ASSERT_FALSE(before.empty()) << "the open connection holds its locks";

  InSaveDialog([&](QFileDialog& dialog) { ListFolder(dialog, QString::fromStdString(folder_.string())); });

  EXPECT_EQ(OwnLocks(inodes), before) << "the dialog released the database's locks";
  // A second program reads, then this one writes and reads back.
  const std::string reader = "sqlite3 '" + db_ + "' 'SELECT count(*) FROM b_outstock' >/dev/null";
  ASSERT_EQ(std::system(reader.c_str()), 0);
  ASSERT_EQ(sqlca.Execute("UPDATE b_outstock SET memo = 'after the dialog' WHERE billid = ?",
                          {rt::Value::FromString(bill_)}),
            0)
      << sqlca.SQLErrText;
  ASSERT_EQ(sqlca.Commit(), 0) << sqlca.SQLErrText;
  EXPECT_EQ(Scalar("SELECT memo FROM b_outstock WHERE billid = '" + bill_ + "'"), "after the dialog");
}

TEST_F(PdfDialogTest, TheDialogOpensInTheDocumentsFolderWithTheBillIdInChinese) {
  QString directory, file, cancel, title;
  InSaveDialog([&](QFileDialog& dialog) {
    directory = dialog.directory().absolutePath();
    const QStringList selected = dialog.selectedFiles();
    file = selected.isEmpty() ? QString() : QFileInfo(selected.front()).fileName();
    title = dialog.windowTitle();
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
      if (QPushButton* b = buttons->button(QDialogButtonBox::Cancel)) cancel = b->text();
    }
  });
  QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!QDir(documents).exists()) documents = QDir::homePath();
  EXPECT_EQ(directory, QDir(documents).absolutePath());
  EXPECT_EQ(file.toStdString(), bill_ + ".pdf");
  EXPECT_EQ(title.toStdString(), "保存PDF");
  EXPECT_EQ(cancel.toStdString(), "取消") << "Qt's own texts in Chinese";
}

TEST_F(PdfDialogTest, ThePrintDialogOffersNoFileDialogOfItsOwn) {
  bool to_file = true;
  InDialog<QPrintDialog>("cb_print", [&](QPrintDialog& dialog) {
    to_file = dialog.testOption(QAbstractPrintDialog::PrintToFile);
  });
  EXPECT_FALSE(to_file) << "printing to a file would open the toolkit's file dialog";
}

}  // namespace
