// desktop/qt_print_service.cpp: printing and PDF output of a page model.
#include "desktop/qt_print_service.hpp"

#include <cstdlib>


#include <QAbstractFileIconProvider>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

#include "desktop/page_painter.hpp"
#include "desktop/units.hpp"
#include "platform/db/transaction.hpp"

namespace desktop {

namespace {

// Tells a listed file's icon and type by its name alone. The toolkit's own provider opens every
// listed file to look at its content, and an open and close of the database's files through any
// other descriptor of this process drops all of the process's locks on them: another program
// then takes the database for unused and resets its shared memory under this one.
class NameOnlyIconProvider : public QAbstractFileIconProvider {
 public:
  using QAbstractFileIconProvider::icon;
  QIcon icon(const QFileInfo& info) const override { return icon(info.isDir() ? Folder : File); }
  QString type(const QFileInfo& info) const override {
    if (info.isDir()) return QString::fromUtf8("文件夹");
    return info.suffix().isEmpty() ? QString::fromUtf8("文件")
                                   : info.suffix().toUpper() + QString::fromUtf8(" 文件");
  }
};

// The folder a file dialog starts in: the clerk's documents, never the database's folder.
QString StartFolder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
  const std::string db = sqlca.DatabaseFile();
  if (!db.empty() && QFileInfo(QString::fromStdString(db)).absoluteDir() == QDir(folder)) {
    folder = QDir::homePath();
  }
  return QDir(folder).absolutePath();
}

}  // namespace

QString AskFileToSave(QWidget* parent, const QString& title, const QString& suggested,
                      const QString& filter) {
  NameOnlyIconProvider icons;
  // The toolkit's own dialog, whose file access is ours to decide (a desktop's native one reads
  // the files it lists).
  QFileDialog dialog(parent, title, StartFolder(), filter);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setIconProvider(&icons);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.selectFile(QFileInfo(suggested).fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().front();
}

int QtPrintService::Print(const rt::PageModel& pages) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setFullPage(true);
  PreparePageLayout(printer, pages);
  QPrintDialog dialog(&printer, parent_);
  dialog.setWindowTitle(QString::fromUtf8("打印"));
  // Its file choice would open the toolkit's file dialog, which reads the files it lists (see
  // NameOnlyIconProvider); a PDF is saved with the preview's own button.
  dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
  if (dialog.exec() != QDialog::Accepted) return 0;
  return PaintAllPages(printer, pages, printer.resolution()) ? 1 : -1;
}

int QtPrintService::WritePdf(const rt::PageModel& pages, const std::string& path) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(Q(path));
  printer.setFullPage(true);
  PreparePageLayout(printer, pages);
  return PaintAllPages(printer, pages, printer.resolution()) ? 1 : -1;
}

int QtPrintService::SavePdf(const rt::PageModel& pages, const std::string& path) {
  if (const char* unattended = std::getenv("WMS_PDF_OUT"); unattended != nullptr && *unattended) {
    return WritePdf(pages, unattended);
  }
  QString chosen = AskFileToSave(parent_, QString::fromUtf8("保存PDF"), Q(path),
                                 QStringLiteral("PDF (*.pdf)"));
  if (chosen.isEmpty()) return 0;
  if (!chosen.endsWith(".pdf", Qt::CaseInsensitive)) chosen += ".pdf";
  return WritePdf(pages, S(chosen));
}

}  // namespace desktop
