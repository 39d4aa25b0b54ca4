// The inbox over the main window on messy data (long accented subjects and
// names, « », apostrophes, NULL and empty fields, long company names), for a
// look under a display: outil_vitrine_messagerie [seconds].

#include "PosteCaptures.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/TraductionsQt.h"
#include "mail/FormMessagerie.h"
#include "shell/Demarrage.h"
#include "shell/FenetrePrincipale.h"
#include "shell/FormMsgBox.h"
#include "shell/NomsShell.h"

#include <QApplication>
#include <QTimer>

namespace {

// Fills the database with companies and messages, then opens the inbox over the main window and
// loads its list from a timer. The rows go in before the event loop starts, so they are there when
// the inbox is loaded. The recipient of the messages is the address that main puts in the user's
// own settings. A second timer ends the run.
void Remplir(Base& base) {
  const QStringList societes{QStringLiteral("L'Œuvre « Réunie » des Artisans Boulangers de Châteauneuf-d'Ille"),
                             QStringLiteral("Hélène & Fils"), QStringLiteral("Société Générale d'Équipements Électriques Industriels"),
                             QStringLiteral("Ô Délices d'Ève")};
  QList<qint64> nums;
  for (const QString& nom : societes) {
    (void)base.Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale, Ville) VALUES (?, 'Saint-Étienne')"), {nom});
    // The number must be read straight after its own insert, as the next one replaces it. The
    // messages below use these numbers to point at their company.
    nums << base.DernierNum();
  }
  const QStringList sujets{
      QStringLiteral("Re: « Devis n°2026-118 » : précisions sur l'échéancier et les pénalités de retard, merci d'avance"),
      QStringLiteral("Fwd: Réunion d'équipe « bilan trimestriel » déplacée à jeudi après-midi"), QString(),
      QStringLiteral("Œuvres complètes — livraison prévue à Noël"), QStringLiteral("x")};
  // Two senders have no name, one as an invalid QVariant and one as a null QString.
  const QList<QVariant> noms{QStringLiteral("Hélène O'Neil-Müller de la Rochefoucauld"), QVariant(),
                            QStringLiteral("Zoé « la Bretonne » Le Guénnec"), QString(),
                            QStringLiteral("Jean-François d'Estaing")};
  const QDateTime maintenant = Horloge::Maintenant();
  // Each list is walked with a modulo of its own size. Subjects and senders both have five entries
  // and stay paired, while the four companies shift against them, so a combination returns only
  // after 20 messages. Dates go back seven hours at a time: message 39 is 273 hours old, a little
  // over 11 days.
  for (int i = 0; i < 40; ++i) {
    (void)base.Executer(
        QStringLiteral("INSERT INTO Messages (NumSoc, DateHeure, Sujet, Contenu, nomExpediteur, EmailExpediteur, "
                       "NomDestinataire, EmailDestinataire, ResultatMAJ, Vu) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {nums.at(i % nums.size()), Horloge::TexteBase(maintenant.addSecs(-3600 * 7 * i)), sujets.at(i % sujets.size()),
         QStringLiteral("Bonjour,\r\n« Œuvre » livrée à Noël.\r\nZoé"), noms.at(i % noms.size()),
         QStringLiteral("helene.oneil-muller@oeuvre-reunie-des-artisans.fr"), QStringLiteral("Marie"),
         QStringLiteral("marie@brennix.test"),
         i % 3 == 0 ? QStringLiteral("Contact créé : Hélène O'Neil (L'Œuvre « Réunie »)") : QString(),
         i % 2 == 0 ? QString() : QStringLiteral("1")});
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  TraductionsQt::Installer(application);
  const int secondes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20;
  QTemporaryDir poste;
  PreparerPosteCaptures(poste);
  // Set before the main window starts, so that messages shown during start-up already go through
  // the real box.
  DefinirRepondeur(std::make_shared<RepondeurFormMsgBox>());
  FenetrePrincipale* fenetre = DemarrerFenetrePrincipale();
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return 1;
  Principale::Champ(QStringLiteral("MonEmail"))->texte = QStringLiteral("marie@brennix.test");
  Remplir(*base);
  // The delay lets the main window appear first; the FormAccueil window is then unloaded so that
  // it does not stay over the inbox.
  QTimer::singleShot(1500, [] {
    Fenetres::Decharger(QStringLiteral("FormAccueil"));
    auto* messagerie = qobject_cast<FormMessagerie*>(Fenetres::AuPremierPlan(QStringLiteral("FormMessagerie")));
    messagerie->ChargerListe(0);
    messagerie->RefreshTop_Click();
  });
  // The time counts from here and not from the opening of the inbox: with the default 20 seconds
  // the inbox is seen for about 18.5, and with 1 the run ends before it opens.
  QTimer::singleShot(secondes * 1000, [] { QApplication::exit(0); });
  return application.exec();
}
