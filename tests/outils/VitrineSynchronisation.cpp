// The merge window over the main window under a real display, for a person
// to look at: another copy of the database in a folder with blanks and an
// apostrophe, holding companies of awkward names, missing postcodes and
// addresses, merged into the workstation's database by "Synchroniser".
// usage: outil_vitrine_synchronisation <secondes>

#include "PosteCaptures.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Schema.h"
#include "core/TraductionsQt.h"
#include "shell/FormMsgBox.h"
#include "sync/FormSynchronisation.h"
#include "sync/NomsSync.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Adds three companies, each with one contact and one event tied to it by NumSoc. Results are
// discarded: a refused insert is not reported.
void Remplir(Base& base) {
  // Two days before the clock's day: on 2026-03-10 this gives "2026-03-08", and the events are
  // stored as "2026-03-08 10:30:00".
  const QString jour = Horloge::Aujourdhui().addDays(-2).toString(QStringLiteral("yyyy-MM-dd"));
  // A null pointer is stored as NULL while "" is stored as empty text, so the merge meets both
  // kinds of missing postcode and email.
  const struct {
    const char* nom;
    const char* cp;  // nullptr: none
    const char* contact;
    const char* email;
    const char* detail;
  } societes[] = {
      {"L'Atelier « Zoé »", "29200", "Le Gall", "zoe@atelier.bzh", "Rendez-vous « devis » chez l'Atelier"},
      {"Crêperie d'Armor", nullptr, "Kerjean", nullptr, "Appel de Gwenaëlle"},
      {"Société Générale d'Étanchéité", "", "Dupré-Noël", "", "Relance : « urgent »"},
  };
  for (const auto& s : societes) {
    (void)base.Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale, CP, Ville) VALUES (?, ?, NULL)"),
                        {QString::fromUtf8(s.nom), s.cp ? QVariant(QString::fromUtf8(s.cp)) : QVariant()});
    // Read straight after the company's insert, since the contact and event inserts that follow
    // both need that company's number.
    const qint64 num = base.DernierNum();
    (void)base.Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Email) VALUES (?, ?, ?)"),
                        {num, QString::fromUtf8(s.contact), s.email ? QVariant(QString::fromUtf8(s.email)) : QVariant()});
    (void)base.Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, Utilisateur, Detail) VALUES (?, ?, 'jdupont', ?)"),
                        {num, QString(jour + QStringLiteral(" 10:30:00")), QString::fromUtf8(s.detail)});
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  TraductionsQt::Installer(application);
  // Without an argument the window stays 12 seconds. Text that is not a number gives 0, which ends
  // the run as soon as the event loop starts.
  const int secondes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 12;
  QTemporaryDir poste;
  PreparerPosteCaptures(poste);
  QDir().mkpath(poste.path() + QStringLiteral("/TEMP"));
  DefinirRepondeur(std::make_shared<RepondeurFormMsgBox>());
  DemarrerFenetrePrincipale();
  if (!OuvrirBase()) return 1;
  const QString autre = poste.path() + QStringLiteral("/Copie d'Élodie au siège/Brennix.dat");
  if (!Schema::CreerBaseVide(autre)) return 1;
  {
    // The block lets go of the other database once it is filled, before the timer below starts the
    // merge on it.
    auto base = Base::Ouvrir(autre, ModeOuverture::LectureEcriture);
    if (!base) return 1;
    Remplir(*base);
  }
  // Runs once the event loop has been turning for 1.5 seconds, so <secondes> must be at least 2
  // for the merge to be seen: with 1, the exit below fires first. The path is captured by copy.
  QTimer::singleShot(1500, [autre] {
    Fenetres::Decharger(QStringLiteral("FormAccueil"));
    auto* fenetre = qobject_cast<FormSynchronisation*>(Fenetres::AuPremierPlan(NomsSync::FormSynchronisation::Nom));
    if (!fenetre) return;
    fenetre->AutreBase()->setText(autre);
    // click() emits the button's signals as a real press would, so the merge starts by the same
    // way as for a user. The path must be in its field by then.
    fenetre->BoutonDNL2()->click();
  });
  QTimer::singleShot(secondes * 1000, [] { QApplication::exit(0); });
  return application.exec();
}
