// The word-processor merge of a one-page letter for 1,000 contacts of a
// local database, against raw code doing the least of the same work (one
// prepared query of the contact and its company, one replace per field);
// and a five-page document written as PDF by the paginator, against Qt's
// own printing of the same document to a PDF writer.

#include "ApplicationBanc.h"
#include "Banc.h"
#include "BaseTemporaire.h"
#include "DocumentFusionTest.h"
#include "templates/MiseEnPageTx.h"
#include "templates/ModelBinder.h"
#include "ChampsEcritsTx.h"
#include "templates/CibleFusionTx.h"

#include <QGuiApplication>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

// Used both to fill the database and as the upper limit of the loops, which take contacts by
// number from 1 to 1000.
constexpr int kContacts = 1000;

// Twenty different fields, with [nom] appearing twice. The brackets are part of each tag, so
// replacing [nom] leaves [monnom] alone, and [titre] leaves [titrelong].
QString Lettre() {
  return QStringLiteral(
      "[masociete]\n[monadresse1]\n[moncp] [maville]\n\n[raisonsociale]\n[adresse1]\n[cp] [ville]\n\n"
      "Paris, le [datelong]\n\n[titre] [nom],\n\nSuite à notre entretien, nous avons le plaisir de vous adresser "
      "notre proposition. Notre interlocuteur, [prenom] [nom], reste à votre disposition au [telephone].\n\n"
      "Total HT : [TotalHT] — Total TTC : [TotalTTC] — ligne 1 : [PUHT1] / [TTC1]\n\n"
      "Veuillez agréer, [titrelong], l'expression de nos salutations distinguées.\n\n[monnom]\n[fax]");
}

// Filled on the first call and kept for the other benchmarks. Those that go through ModelBinder
// call Activer() on it first, while the raw one only takes the file's path.
BaseTemporaire& Base1000() {
  static BaseTemporaire& donnees = Banc::Garder<BaseTemporaire>([](Base& base) { RemplirContacts(base, kContacts); });
  return donnees;
}

void BM_LierModele1000Contacts(benchmark::State& etat) {
  Base1000().Activer();
  const QString lettre = Lettre();
  for (auto _ : etat) {
    qsizetype total = 0;
    for (int i = 1; i <= kContacts; ++i) {
      // A new document for each contact, because the merge writes into it and the next contact
      // needs the tags intact.
      DocumentFusionTest document(lettre);
      ModelBinder::LierModele(document, -1, i, 0);
      // Summing the sizes gives the merged text a use, so that the work cannot be dropped as
      // having no effect.
      total += document.Corps().size();
    }
    benchmark::DoNotOptimize(total);
  }
  etat.SetItemsProcessed(etat.iterations() * kContacts);
}

// The tags are listed in the order of the selected columns, c.Nom with [nom] down to s.Ville with
// [ville]; a change to one list must be made in the other. Only eight of the letter's twenty
// fields have a column here, which makes this a lower bound and not an equal merge.
void BM_Brut1000Contacts_Lettre(benchmark::State& etat) {
  FusionBrute(etat, Base1000().Fichier(),
              "SELECT c.Nom, c.Prenom, c.Titre, c.Telephone, s.RaisonSociale, s.Adresse1, s.CP, s.Ville "
              "FROM Contacts c JOIN Societes s ON s.Num = c.NumSoc WHERE c.Num = ?",
              Lettre(),
              {QStringLiteral("[nom]"), QStringLiteral("[prenom]"), QStringLiteral("[titre]"),
               QStringLiteral("[telephone]"), QStringLiteral("[raisonsociale]"), QStringLiteral("[adresse1]"),
               QStringLiteral("[cp]"), QStringLiteral("[ville]")},
              kContacts, false);
}

// The fonts need a GUI application.
void Application() { AssurerApplication(); }

// About five A4 pages of letter text.
void Remplir(QTextDocument& document) {
  // Repeated here although the callers shown do it too; it keeps the function usable on its own.
  Application();
  QTextCursor curseur(&document);
  for (int k = 1; k <= 150; ++k) {
    // A new document already holds one empty block, so the first paragraph goes into that one: 150
    // paragraphs make 150 blocks, with no blank one at the top.
    if (k > 1) curseur.insertBlock();
    curseur.insertText(QStringLiteral("Paragraphe %1 : suite à notre entretien de ce jour, nous avons le plaisir de vous "
                                      "confirmer les conditions de notre proposition, détaillées ci-dessous, pour l'année "
                                      "à venir et les suivantes.")
                           .arg(k));
  }
}

// The layout object is built inside the loop, so each iteration pays for pagination as well as
// writing, over the same file. The documents stay outside the loop: their text is not timed, and
// they outlive the layout object that is given their addresses.
void BM_Pdf5Pages(benchmark::State& etat) {
  Application();
  QTemporaryDir dossier;
  QTextDocument corps, entete, pied;
  Remplir(corps);
  entete.setPlainText(QStringLiteral("SOCIÉTÉ DUPONT — Proposition commerciale"));
  pied.setPlainText(QStringLiteral("Pied de page"));
  int pages = 0;
  for (auto _ : etat) {
    const MiseEnPageTx miseEnPage(corps, {{1, &entete}, {4, &pied}}, PageTx{});
    pages = miseEnPage.CurrentPages();
    benchmark::DoNotOptimize(miseEnPage.EnregistrerPdf(dossier.path() + QStringLiteral("/doc.pdf")));
  }
  // Shows the page count of the last iteration, to check that the text still makes about five
  // pages.
  etat.counters["pages"] = pages;
}

// Same body text, but without the header and footer documents given to the paginator.
void BM_Brut_Pdf5Pages_QtPrint(benchmark::State& etat) {
  Application();
  QTemporaryDir dossier;
  QTextDocument corps;
  Remplir(corps);
  for (auto _ : etat) {
    // Local to the iteration, so the writer is destroyed, and the PDF finished, within the timed
    // span.
    QPdfWriter pdf(dossier.path() + QStringLiteral("/brut.pdf"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    corps.print(&pdf);
  }
}

// Campaign-style: per contact the stored RTF is loaded into a document,
// merged and saved as RTF again; beside the load and save alone.
QByteArray LettreRtf() {
  Application();
  DocumentTx document;
  EcrireAvecChamps(document, Lettre());
  // A failed save gives an empty array here instead of an error, and the benchmarks would then go
  // on with an empty letter.
  return document.SaveToMemoryBuffer(Tx::FormatRtf).value_or(QByteArray());
}

// The RTF is made once, before the loop; each contact then pays for a load, a merge and a save.
// Both documents are new for each contact so that nothing is carried over from the previous one.
void BM_CampagneRtf1000Contacts(benchmark::State& etat) {
  Base1000().Activer();
  const QByteArray rtf = LettreRtf();
  for (auto _ : etat) {
    qsizetype total = 0;
    for (int i = 1; i <= kContacts; ++i) {
      DocumentTx document, brouillon;
      document.LoadFromMemory(rtf, Tx::FormatRtf, false);
      ModelBinder::LierModele(document, brouillon, -1, i, 0);
      total += document.SaveToMemoryBuffer(Tx::FormatRtf).value_or(QByteArray()).size();
    }
    benchmark::DoNotOptimize(total);
  }
  etat.SetItemsProcessed(etat.iterations() * kContacts);
}

// The loop above without the merge: the difference between the two times is the cost of LierModele
// with its database reads. No database is activated, as none is read.
void BM_Brut1000Contacts_ChargerEnregistrerRtf(benchmark::State& etat) {
  const QByteArray rtf = LettreRtf();
  for (auto _ : etat) {
    qsizetype total = 0;
    for (int i = 1; i <= kContacts; ++i) {
      DocumentTx document;
      document.LoadFromMemory(rtf, Tx::FormatRtf, false);
      total += document.SaveToMemoryBuffer(Tx::FormatRtf).value_or(QByteArray()).size();
    }
    benchmark::DoNotOptimize(total);
  }
  etat.SetItemsProcessed(etat.iterations() * kContacts);
}

void BM_PdfDocumentTx5Pages(benchmark::State& etat) {
  Application();
  QTemporaryDir dossier;
  DocumentTx document;
  QTextDocument corps;
  Remplir(corps);
  // The text passes through as plain text, keeping the paragraphs of Remplir but no formatting.
  document.SetText(corps.toPlainText());
  document.HeaderFooter(Tx::Entete, true);
  for (auto _ : etat) benchmark::DoNotOptimize(TxMod::EcrirePdf(document, dossier.path() + QStringLiteral("/doc.pdf")));
  // Counted after the loop, so that this call is not part of the measured time.
  etat.counters["pages"] = TxMod::CurrentPages(document);
}

}  // namespace

// Benchmarks run in the order they are registered, so these lines set the order of the report: the
// campaign pair, then this PDF, then the letter pair and the paginator pair.
BENCHMARK(BM_CampagneRtf1000Contacts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Brut1000Contacts_ChargerEnregistrerRtf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfDocumentTx5Pages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LierModele1000Contacts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Brut1000Contacts_Lettre)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pdf5Pages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Brut_Pdf5Pages_QtPrint)->Unit(benchmark::kMillisecond);
