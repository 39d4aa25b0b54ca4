// What each document does when the print layer never gets its page ready,
// and a result page printed through the real engine to a PDF file.

#include "ImpressionTest.h"
#include "core/ImpressionHtml.h"
#include "core/PageImprimee.h"
#include "reporting/ImprimerActions.h"
#include "reporting/ModImpression.h"

#include <QPrinter>
#include <QProcess>
#include <functional>

using AttenteEtImpressionTest = ImpressionTest;

// Prints the reporting documents through the fixture's preview and its list of asked questions,
// then sends one result page through the Qt print engine and reads the PDF back as text. In the
// first test the page never becomes ready: the five documents still write their file and none is
// previewed, but the result, the company list and the dossier also tell the user, while the action
// list and the event sheet stay silent.
TEST_F(AttenteEtImpressionTest, UnePageJamaisPretePreviensSelonLeDocument) {
  const qint64 acme = Societe(QStringLiteral("ACME"), {{"Ville", "Lyon"}});
  const int evt = int(Evenement(acme, QStringLiteral("2026-03-11 10:00:00"), QStringLiteral("Visite")));
  apercu->DefinirPret(false);
  struct Cas {
    const char* nom;
    std::function<void()> imprimer;
    bool message;
  };
  const QList<Cas> cas{
      {"résultat", [] { ImprimerResultat(QStringLiteral("Essai"), QStringLiteral("SELECT RaisonSociale FROM Societes")); }, true},
      {"liste", [] { ImprimerListeSocietes(QStringLiteral("Toutes"), QString()); }, true},
      {"dossier", [acme] { ImprimerDossierSociete(int(acme)); }, true},
      {"actions", [] { ImprimerActions(0, QString(), QString()); }, false},
      {"fiche", [evt] { ImprimerEvt(evt); }, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The counts run on from one case to the next, so a case is judged by the difference from the
    // values taken just before it prints.
    const qsizetype fichiers = apercu->Fichiers().size();
    const qsizetype questions = reponses->Questions().size();
    c.imprimer();
    EXPECT_EQ(apercu->Fichiers().size(), fichiers + 1);
    EXPECT_EQ(apercu->Apercus(), 0);
    // Fatal on a mismatch, because last() below needs a question in the list.
    ASSERT_EQ(reponses->Questions().size(), questions + (c.message ? 1 : 0));
    if (c.message) EXPECT_EQ(reponses->Questions().last().texte, PageImprimee::kMessageConstitution);
  }
}

TEST_F(AttenteEtImpressionTest, UnePageDeResultatImprimeeEnPdf) {
  Societe(QStringLiteral("ACME Lyon"), {{"Effectif", 12}});
  Societe(QStringLiteral("BETA Paris"), {{"Effectif", 3}});
  const QString page = ImprimerResultat(QStringLiteral("Reporting. Effectifs des sociétés"),
                                        QStringLiteral("SELECT RaisonSociale, Effectif FROM Societes ORDER BY 1"));
  ASSERT_FALSE(page.isEmpty());
  // The path is kept in page, so the preview object can go before the real printing starts.
  apercu.reset();
  const QString pdf = Racine() + QStringLiteral("/resultat.pdf");
  QPrinter imprimante(QPrinter::HighResolution);
  imprimante.setOutputFormat(QPrinter::PdfFormat);
  imprimante.setOutputFileName(pdf);
  ASSERT_TRUE(ImpressionHtml::ImprimerFichier(page, imprimante));
  QProcess lecture;
  // The dash sends the extracted text to standard output. Without pdftotext on the machine the
  // wait returns false and the test stops there.
  lecture.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  ASSERT_TRUE(lecture.waitForFinished(30000));
  // Line breaks and runs of spaces become one space, so a phrase is found wherever the PDF wraps
  // it.
  const QString texte = QString::fromUtf8(lecture.readAllStandardOutput()).simplified();
  EXPECT_TRUE(texte.contains(QStringLiteral("Reporting. Effectifs des sociétés"))) << texte.toStdString();
  EXPECT_TRUE(texte.contains(QStringLiteral("ACME Lyon"))) << texte.toStdString();
  EXPECT_TRUE(texte.contains(QStringLiteral("Nombre d'occurrences : 2"))) << texte.toStdString();
  EXPECT_TRUE(texte.contains(QStringLiteral("Edité le 11/03/2026 depuis Brennix par martin"))) << texte.toStdString();
}
