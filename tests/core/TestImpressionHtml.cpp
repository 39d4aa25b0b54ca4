// The HTML print layer: the page written in UTF-8 with its charset, and
// pages printed through QTextDocument into real PDF files read back with
// pdftotext.

#include "EnvironnementTest.h"
#include "core/ImpressionHtml.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <QPrinter>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

QString TextePdf(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  if (!p.waitForFinished(30000)) return QStringLiteral("<pdftotext>");
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(ImpressionHtml, LaPageDeclareSonJeuDeCaracteresUneSeuleFois) {
  struct Cas {
    const char* html;
    const char* page;
  };
  const Cas cas[] = {
      {"<html><head><title>t</title></head><body>é</body></html>",
       "<html><head><meta charset=\"utf-8\"><title>t</title></head><body>é</body></html>"},
      {"<html><body>é</body></html>", "<html><head><meta charset=\"utf-8\"></head><body>é</body></html>"},
      {"<p>é</p>", "<head><meta charset=\"utf-8\"></head><p>é</p>"},
      {"<html><head><META http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head></html>",
       "<html><head><META http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head></html>"},
      {"", "<head><meta charset=\"utf-8\"></head>"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(ImpressionHtml::PageUtf8(QString::fromUtf8(c.html)), QByteArray(c.page)) << c.html;
}

class ImpressionHtmlTest : public EnvironnementTest {};

TEST_F(ImpressionHtmlTest, UnePageEcriteSeRelitEtSImprimeAvecSesCaracteres) {
  const QString page = Racine() + QStringLiteral("/page d'été.html");
  QString erreur;
  ASSERT_TRUE(ImpressionHtml::EcrirePage(page, QStringLiteral("<p>Œuvre – 12 € chez l'Éclair</p>"), &erreur))
      << erreur.toStdString();
  const QString pdf = Racine() + QStringLiteral("/page.pdf");
  QPrinter imprimante(QPrinter::HighResolution);
  imprimante.setOutputFormat(QPrinter::PdfFormat);
  imprimante.setOutputFileName(pdf);
  ASSERT_TRUE(ImpressionHtml::ImprimerFichier(page, imprimante));
  EXPECT_TRUE(TextePdf(pdf).contains(QStringLiteral("Œuvre – 12 € chez l'Éclair")));
}

TEST_F(ImpressionHtmlTest, UnePageAbsenteOuUnFichierImpossibleEchouent) {
  QPrinter imprimante(QPrinter::HighResolution);
  imprimante.setOutputFormat(QPrinter::PdfFormat);
  imprimante.setOutputFileName(Racine() + QStringLiteral("/absente.pdf"));
  EXPECT_FALSE(ImpressionHtml::ImprimerFichier(Racine() + QStringLiteral("/absente.html"), imprimante, 50));
  EXPECT_FALSE(QFile::exists(Racine() + QStringLiteral("/absente.pdf")));
  QString erreur;
  EXPECT_FALSE(ImpressionHtml::EcrirePage(Racine() + QStringLiteral("/dossier/absent/p.html"), QStringLiteral("x"), &erreur));
  EXPECT_FALSE(erreur.isEmpty());
  // A printer that cannot write its file is a failure, not a print.
  imprimante.setOutputFileName(Racine() + QStringLiteral("/dossier/absent/p.pdf"));
  EXPECT_FALSE(ImpressionHtml::ImprimerTexte(QStringLiteral("<p>x</p>"), imprimante));
}

}  // namespace

namespace {

// The screen that asked for a preview is gone by the time its page is ready
// (its parent pointer is empty): the preview is still modal over the
// program's window, never a window of its own that could stand behind it.
TEST_F(ImpressionHtmlTest, UnApercuSansEcranResteDevantLaFenetrePrincipale) {
  QMainWindow principale;
  principale.resize(900, 700);
  principale.show();
  QWidget petite;
  petite.resize(100, 80);
  petite.show();
  QWidget* parentVu = nullptr;
  bool modal = false;
  // Looks for the preview from inside its own modal loop.
  QTimer guet;
  QObject::connect(&guet, &QTimer::timeout, [&] {
    if (QWidget* apercu = QApplication::activeModalWidget()) {
      parentVu = apercu->parentWidget();
      modal = apercu->windowModality() == Qt::ApplicationModal;
      guet.stop();
      apercu->close();
    }
  });
  guet.start(20);
  ImpressionHtml::AfficherApercuTexte(QStringLiteral("<p>Semaine du 28 décembre</p>"), nullptr);
  QTest::qWaitFor([&] { return parentVu != nullptr; }, 10000);
  EXPECT_EQ(parentVu, &principale);
  EXPECT_TRUE(modal);
  // A screen that is a child of the window gives that window.
  QWidget enfant(&principale);
  EXPECT_EQ(ImpressionHtml::FenetreDuDialogue(&enfant), &principale);
}

}  // namespace
