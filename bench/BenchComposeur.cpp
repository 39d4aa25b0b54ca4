// The e-mail composer: its first opening until the editing page answers,
// beside a bare web view loading the same page; bringing a loaded composer
// up again and preparing it; filing 20 attachments of 200 KB into the company
// folder, beside a loop of QFile::copy.

#include "Banc.h"
#include "ApplicationBanc.h"
#include "BaseTemporaire.h"
#include "core/Chemins.h"
#include "core/Fenetres.h"
#include "core/HoteEditeurHtmlWeb.h"
#include "core/PagesModeles.h"
#include "core/Principale.h"
#include "mail/FormEnvoiMail.h"
#include "mail/MailSaisi.h"
#include "mail/NomsMail.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebEngineView>
#include <benchmark/benchmark.h>

namespace {

// Times the e-mail composer and the filing of attachments through the program's own calls, each
// with a plain Qt loop as its yardstick. The composer cases reach the form by its name through
// Fenetres, with a temporary database made active first; the filing cases share one set of source
// files and empty their target folder while the clock is stopped. Preparer comes first wherever a
// widget is made, and it chooses the offscreen platform only while no application exists, because
// Qt reads that variable when the application is constructed.
void Preparer() {
  if (!QCoreApplication::instance()) qputenv("QT_QPA_PLATFORM", "offscreen");
  AssurerApplication();
}

// Filled once, at the first call, with templates numbered 0 to 39, then shared by both composer
// cases until the process ends. A failed insertion stops the whole run.
BaseTemporaire& BaseComposeur() {
  static BaseTemporaire base([](Base& b) {
    for (int i = 0; i < 40; ++i)
      if (!b.Executer(QStringLiteral("INSERT INTO Modeles (NomModele, TypeModele, Contenu) VALUES (?, 0, '<p>x</p>')"),
                      {QStringLiteral("Modèle d'e-mail %1").arg(i)}))
        qFatal("insertion");
  });
  return base;
}

void BM_ComposeurPremiereOuverture(benchmark::State& etat) {
  Preparer();
  BaseComposeur().Activer();
  Fenetres::Enregistrer(NomsMail::FormEnvoiMail::Nom, [] { return new FormEnvoiMail; });
  for (auto _ : etat) {
    auto* composeur = qobject_cast<FormEnvoiMail*>(Fenetres::AuPremierPlan(NomsMail::FormEnvoiMail::Nom));
    // The wait belongs to the measured time: an opening counts as finished only once the page has
    // answered.
    if (!static_cast<HoteEditeurHtmlWeb&>(composeur->Hote()).AttendrePage(30000)) etat.SkipWithError("page non chargée");
    etat.PauseTiming();
    // Unloading with the clock stopped makes the next pass build the form again instead of finding
    // it loaded.
    Fenetres::Decharger(NomsMail::FormEnvoiMail::Nom);
    QCoreApplication::processEvents();
    etat.ResumeTiming();
  }
}
BENCHMARK(BM_ComposeurPremiereOuverture)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ComposeurPremiereOuverture_BaseVueNue(benchmark::State& etat) {
  Preparer();
  const QUrl page = QUrl::fromLocalFile(PagesModeles::Chemin(QStringLiteral("editor.html")));
  for (auto _ : etat) {
    // The parent owns the view and deletes it at the end of each pass, so this teardown is timed,
    // whereas the composer's unloading is not.
    QWidget parent;
    auto* vue = new QWebEngineView(&parent);
    bool pret = false;
    // The signal can only arrive while events are processed, hence the loop below, which pumps
    // them in turns of at most 20 ms until the flag is set.
    QObject::connect(vue, &QWebEngineView::loadFinished, [&pret] { pret = true; });
    vue->setUrl(page);
    parent.show();
    while (!pret) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
}
BENCHMARK(BM_ComposeurPremiereOuverture_BaseVueNue)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ComposeurReouverture(benchmark::State& etat) {
  Preparer();
  BaseComposeur().Activer();
  Principale::Perso.DefinirTexte(QStringLiteral("MonEmail"), QStringLiteral("jdupont@exemple.test"));
  Fenetres::Enregistrer(NomsMail::FormEnvoiMail::Nom, [] { return new FormEnvoiMail; });
  auto* composeur = qobject_cast<FormEnvoiMail*>(Fenetres::AuPremierPlan(NomsMail::FormEnvoiMail::Nom));
  // The page is loaded before the loop, so the passes measure only a composer that is already
  // there.
  static_cast<HoteEditeurHtmlWeb&>(composeur->Hote()).AttendrePage(30000);
  for (auto _ : etat) {
    composeur->hide();
    Fenetres::AuPremierPlan(NomsMail::FormEnvoiMail::Nom);
    Fenetres::Appeler(NomsMail::FormEnvoiMail::Nom, NomsMail::FormEnvoiMail::AfficherRepondre);
  }
  Fenetres::Decharger(NomsMail::FormEnvoiMail::Nom);
}
BENCHMARK(BM_ComposeurReouverture)->Unit(benchmark::kMillisecond);

// 20 attachments of 200 KB in a folder of their own.
struct Pieces {
  QTemporaryDir dossier;
  QStringList noms;
  Pieces() {
    const QByteArray contenu(200 * 1024, 'x');
    for (int i = 0; i < 20; ++i) {
      const QString nom = QStringLiteral("pièce jointe %1.pdf").arg(i);
      QFile f(QDir(dossier.path()).filePath(nom));
      // A short write counts as a failure too: each file must hold 200 * 1024 = 204,800 bytes.
      if (!f.open(QIODevice::WriteOnly) || f.write(contenu) != contenu.size()) qFatal("pièce jointe");
      noms << nom;
    }
  }
};

void BM_ClasserVingtPieces(benchmark::State& etat) {
  static Pieces& pieces = Banc::Garder<Pieces>();
  QTemporaryDir donnees;
  Principale::Chemin = donnees.path();
  for (auto _ : etat) {
    etat.PauseTiming();
    // Each pass must file into an absent folder; company 7 here is the "7" passed as text below.
    QDir(Chemins::DossierSociete(7)).removeRecursively();
    etat.ResumeTiming();
    if (MailSaisi::ClasserPiecesJointes(pieces.dossier.path(), pieces.noms, QStringLiteral("7")) != 20)
      etat.SkipWithError("classement incomplet");
  }
}
BENCHMARK(BM_ClasserVingtPieces)->Unit(benchmark::kMillisecond);

void BM_ClasserVingtPieces_BaseCopieBrute(benchmark::State& etat) {
  static Pieces& pieces = Banc::Garder<Pieces>();
  QTemporaryDir donnees;
  const QString cible = QDir(donnees.path()).filePath(QStringLiteral("PJ/S7"));
  for (auto _ : etat) {
    etat.PauseTiming();
    // QFile::copy refuses to overwrite, so without this removal every pass after the first would
    // copy nothing.
    QDir(cible).removeRecursively();
    etat.ResumeTiming();
    // Timed on purpose, since the folder has just been removed and creating it is part of the
    // filing.
    QDir().mkpath(cible);
    for (const QString& nom : pieces.noms)
      benchmark::DoNotOptimize(QFile::copy(QDir(pieces.dossier.path()).filePath(nom), QDir(cible).filePath(nom)));
  }
}
BENCHMARK(BM_ClasserVingtPieces_BaseCopieBrute)->Unit(benchmark::kMillisecond);

}  // namespace
