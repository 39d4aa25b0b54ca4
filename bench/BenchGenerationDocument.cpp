// The document generation screen: rendering a word-processor letter for one
// company and contact (RendreModele, target 300 ms) beside the bare merge of
// the same RTF; filing a 5-page document as PDF in the company folder
// (target 1 s) beside writing the PDF alone; the DOCX of "Ouvrir dans Word"
// through the office suite, cold (target 10 s), beside the suite's own
// conversion of the same RTF file.

#include "Banc.h"
#include "ApplicationBanc.h"
#include "BaseTemporaire.h"
#include "ChampsEcritsTx.h"
#include "FauxHoteEditeurHtml.h"
#include "core/Chemins.h"
#include "core/Lanceur.h"
#include "platform/traitementtexte/ConvertisseurBureautique.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "templates/CibleFusionTx.h"
#include "templates/FormGenerDoc.h"
#include "templates/ModelesManager.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Reports success without starting anything, so the benchmarks measure the making of the documents
// and no outside program opens on them.
class LanceurMuet : public Lanceur {
 public:
  bool Demarrer(const Commande&) override { return true; }
  bool OuvrirAvecBureau(const QString&) override { return true; }
};

// The heading and closing are fixed and only the body grows with the argument. Each body paragraph
// holds two fields, so a longer letter also means more fields to merge.
QString Lettre(int paragraphes) {
  QString texte = QStringLiteral("[masociete]\n[monadresse1]\n[moncp] [maville]\n\n[raisonsociale]\n[adresse1]\n[cp] [ville]\n\n"
                                 "Paris, le [datelong]\n\nObjet : notre proposition [Reference]\n\n[titre] [nom],\n");
  for (int i = 0; i < paragraphes; ++i)
    texte += QStringLiteral("Suite à notre entretien, nous avons le plaisir de vous adresser l'offre « été » de "
                            "[raisonsociale] pour un montant de [TotalTTC] TTC, valable jusqu'à la fin du mois. "
                            "Nous restons à votre disposition pour tout renseignement complémentaire.\n");
  return texte + QStringLiteral("\nVeuillez agréer, [titre] [nom], l'expression de nos salutations distinguées.\n[monprenom] [monnom]");
}

// Writes the letter with its bracketed names into a document and saves it as RTF. A failed save
// gives an empty array, not an error.
QByteArray Rtf(int paragraphes) {
  DocumentTx document;
  EcrireAvecChamps(document, Lettre(paragraphes));
  return document.SaveToMemoryBuffer(Tx::FormatRtf).value_or(QByteArray());
}

class MondeGeneration {
 public:
  MondeGeneration()
      : m_base([](Base& b) {
          // The benchmarks work on company 12 and contact 12, so the filling must create at least
          // that many. The update gives every finance row a reference, so that the letter's
          // [Reference] field has a value to find.
          RemplirContacts(b, 50);
          (void)b.Executer(QStringLiteral("UPDATE Finance SET Reference = 'PR-2026-'||Num"));
        }) {
    // Must precede AssurerApplication, since Qt chooses its platform when the application object
    // is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    AssurerApplication();
    DefinirLanceur(std::make_shared<LanceurMuet>());
    // Two templates of different weight: 3 body paragraphs for the rendering and DOCX benchmarks,
    // 100 for the PDF ones. The names must stay the same as those passed to Rendre.
    if (!SaveModele(QStringLiteral("Proposition"), 4, QString(), QString::fromUtf8(Rtf(3))) ||
        !SaveModele(QStringLiteral("Dossier"), 4, QString(), QString::fromUtf8(Rtf(100))))
      qFatal("modèles");
    m_ecran = std::make_unique<FormGenerDoc>(std::make_unique<FauxHoteEditeurHtml>());
    m_ecran->Logique().AttenteParTourMs = 1;
  }
  void Activer() { m_base.Activer(); }
  FormGenerDoc& Ecran() { return *m_ecran; }
  // The company and contact are set before the template is chosen and rendered, so that the merge
  // finds the right record whatever an earlier benchmark left in the shared screen.
  void Rendre(const QString& modele) {
    m_ecran->setProperty("NumSoc", 12);
    m_ecran->setProperty("NumContact", 12);
    m_ecran->Logique().ChoisirModele(modele);
    m_ecran->RendreModele(false);
  }

 private:
  BaseTemporaire m_base;
  std::unique_ptr<FormGenerDoc> m_ecran;
};

// One screen serves all the benchmarks of the file, so each must set the state it needs. The base
// is activated again at every call, as another file's benchmark may have switched it.
MondeGeneration& Monde() {
  static MondeGeneration& monde = Banc::Garder<MondeGeneration>();
  monde.Activer();
  return monde;
}

void BM_RendreModeleTraitementTexte(benchmark::State& etat) {
  MondeGeneration& monde = Monde();
  for (auto _ : etat) monde.Rendre(QStringLiteral("Proposition"));
  // Characters of the last rendered document: a value near zero would reveal that the time was
  // measured on an empty letter.
  etat.counters["caracteres"] = double(monde.Ecran().Document().Text().size());
}

void BM_Brut_LierModeleRtf(benchmark::State& etat) {
  // Called for its effect only: the base must be filled and active before the merge reads company
  // 12 and contact 12.
  Monde();
  const QByteArray rtf = Rtf(3);
  for (auto _ : etat) {
    // New documents in each iteration, because the merge works on the loaded document itself and a
    // second pass would not start from the same template.
    DocumentTx document, brouillon;
    document.LoadFromMemory(rtf, Tx::FormatRtf, false);
    ModelBinder::LierModele(document, brouillon, 12, 12, 0);
    benchmark::DoNotOptimize(document.SaveToMemoryBuffer(Tx::FormatRtf));
  }
}

void BM_ClasserPdf5Pages(benchmark::State& etat) {
  MondeGeneration& monde = Monde();
  monde.Rendre(QStringLiteral("Dossier"));
  // This name and the path below must agree; otherwise the removal in the loop would miss the file
  // written by the previous iteration.
  monde.Ecran().findChild<QLineEdit*>(QStringLiteral("txtNomFichier"))->setText(QStringLiteral("Dossier complet"));
  const QString pdf = Chemins::DossierSociete(12) + QStringLiteral("/Dossier complet.pdf");
  for (auto _ : etat) {
    QFile::remove(pdf);  // no replacement question
    monde.Ecran().AssocierEnPj();
  }
  // Reports the real page count, so a change in the template or layout that moves it away from
  // five pages shows in the results.
  etat.counters["pages"] = TxMod::CurrentPages(monde.Ecran().Document());
}

void BM_Brut_EcrirePdf5Pages(benchmark::State& etat) {
  MondeGeneration& monde = Monde();
  monde.Rendre(QStringLiteral("Dossier"));
  QTemporaryDir dossier;
  // The same rendered document is written over the same file each time, without the filing in the
  // company folder, so the gap with BM_ClasserPdf5Pages is the cost of filing. The folder and its
  // file go away with dossier.
  for (auto _ : etat) benchmark::DoNotOptimize(TxMod::EcrirePdf(monde.Ecran().Document(), dossier.path() + QStringLiteral("/brut.pdf")));
}

void BM_OuvrirDansWordDocx(benchmark::State& etat) {
  MondeGeneration& monde = Monde();
  monde.Rendre(QStringLiteral("Proposition"));
  monde.Ecran().findChild<QLineEdit*>(QStringLiteral("txtNomFichier"))->setText(QStringLiteral("Proposition Word"));
  const QString docx = Chemins::DossierSociete(12) + QStringLiteral("/Proposition Word.docx");
  for (auto _ : etat) {
    QFile::remove(docx);
    monde.Ecran().OuvrirDansWord();
  }
  // The launcher always claims success, so the file on disk is what proves that the conversion
  // worked. Since every iteration first deletes it, this check covers the last one.
  if (!QFile::exists(docx)) etat.SkipWithError("pas de DOCX");
}

void BM_Brut_SofficeRtfVersDocx(benchmark::State& etat) {
  Monde();
  QTemporaryDir dossier;
  const QString rtf = dossier.path() + QStringLiteral("/Proposition.rtf");
  QFile f(rtf);
  if (!f.open(QIODevice::WriteOnly)) etat.SkipWithError("rtf");
  f.write(Rtf(3));
  // Closed before the loop so that the whole RTF is flushed to disk before the converter opens it
  // by path.
  f.close();
  for (auto _ : etat)
    benchmark::DoNotOptimize(ConvertisseurBureautique::Convertir(rtf, QStringLiteral("docx:MS Word 2007 XML"), dossier.path()));
}

}  // namespace

BENCHMARK(BM_RendreModeleTraitementTexte)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Brut_LierModeleRtf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClasserPdf5Pages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Brut_EcrirePdf5Pages)->Unit(benchmark::kMillisecond);
// Each iteration may take seconds, so the count is fixed at two here and for the raw conversion,
// rather than letting the library choose it.
BENCHMARK(BM_OuvrirDansWordDocx)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Brut_SofficeRtfVersDocx)->Unit(benchmark::kMillisecond)->Iterations(2);
