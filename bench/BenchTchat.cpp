// The chat's refresh: an unchanged shared file against one raw stat; a
// changed file of 10,000 bytes against reading its bytes alone; one flash
// frame (colour and palette of the conversation box) against a palette copy.

#include "Banc.h"
#include "ApplicationBanc.h"
#include "core/Fichiers.h"
#include "core/Principale.h"
#include "mail/FormTchat.h"
#include "mail/Tchat.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sys/stat.h>

namespace {

class FichierTchat {
 public:
  // The application and the user name are set up before the file is written. Messages signed with
  // that same user name are among the lines.
  FichierTchat() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    AssurerApplication();
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("Jean Dupont"));
    QString contenu;
    // One line in three is a message ended by §, the others are notices ended by CRLF. The loop
    // stops once 9,950 characters are reached, and the cut to 9,998 can trim the last line.
    for (int i = 0; contenu.size() < 9950; ++i) {
      contenu += i % 3 == 0 ? QStringLiteral("14:%1 PM : Jean Dupont > message numéro %2 à lire§").arg(i % 60, 2, 10, QChar(u'0')).arg(i)
                            : QStringLiteral("14:%1 CR : Nouveau client (Lambert & Fils) n° %2\r\n").arg(i % 60, 2, 10, QChar(u'0')).arg(i);
    }
    (void)Fichiers::EcrireFichier(Chemin(), contenu.left(9998), 0);
  }
  QString Chemin() const { return m_dossier.path() + QStringLiteral("/Kestrin.dat"); }

 private:
  QTemporaryDir m_dossier;
};

FichierTchat& Fichier() {
  static FichierTchat& fichier = Banc::Garder<FichierTchat>();
  return fichier;
}

void BM_TchatRafraichirInchange(benchmark::State& etat) {
  // The first refresh, made outside the loop, takes in the file. Nothing rewrites it afterwards,
  // so each timed call finds it unchanged.
  Tchat tchat(Fichier().Chemin());
  (void)tchat.Rafraichir();
  for (auto _ : etat) benchmark::DoNotOptimize(tchat.Rafraichir());
}
BENCHMARK(BM_TchatRafraichirInchange);

void BM_TchatStatBrut(benchmark::State& etat) {
  // The path is encoded once, before the loop, so that the stat call alone is timed.
  const QByteArray chemin = QFile::encodeName(Fichier().Chemin());
  struct stat informations {};
  for (auto _ : etat) benchmark::DoNotOptimize(::stat(chemin.constData(), &informations));
}
BENCHMARK(BM_TchatStatBrut);

void BM_TchatRafraichirModifie10000(benchmark::State& etat) {
  for (auto _ : etat) {
    // A new object has not read the file yet, so each refresh takes the full path of a changed
    // file without anything being written. Building the object is part of the time.
    Tchat tchat(Fichier().Chemin());
    benchmark::DoNotOptimize(tchat.Rafraichir());
  }
  etat.SetBytesProcessed(etat.iterations() * QFile(Fichier().Chemin()).size());
}
BENCHMARK(BM_TchatRafraichirModifie10000);

void BM_TchatLectureBrute10000(benchmark::State& etat) {
  for (auto _ : etat) {
    QFile f(Fichier().Chemin());
    (void)f.open(QIODevice::ReadOnly);
    benchmark::DoNotOptimize(f.readAll());
  }
  // The size is taken from the disk, so the rate is in bytes actually stored and not in
  // characters.
  etat.SetBytesProcessed(etat.iterations() * QFile(Fichier().Chemin()).size());
}
BENCHMARK(BM_TchatLectureBrute10000);

void BM_TchatImageEclair(benchmark::State& etat) {
  (void)Fichier();
  // The call above is made for its side effect: it creates the application, without which a widget
  // cannot be built.
  QPlainTextEdit boite;
  boite.setPlainText(QString(250, u'x'));
  int image = 0;
  for (auto _ : etat) {
    QPalette palette = boite.palette();
    // The index runs through the frames and starts again at 0 after the last, so successive
    // iterations set successive frames and not one fixed colour.
    palette.setColor(QPalette::Base, EclairTchat::Couleur(image++ % EclairTchat::kImages));
    boite.setPalette(palette);
    // Runs the events the palette change has posted, so that their cost counts in the frame.
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_TchatImageEclair);

void BM_TchatImageEclairBrute(benchmark::State& etat) {
  (void)Fichier();
  QPlainTextEdit boite;
  for (auto _ : etat) {
    // The palette is copied but not changed or set back. Events are processed here too, so the gap
    // between the two figures comes from the colour, the setPalette call and what it triggers.
    QPalette palette = boite.palette();
    benchmark::DoNotOptimize(palette);
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_TchatImageEclairBrute);

}  // namespace
