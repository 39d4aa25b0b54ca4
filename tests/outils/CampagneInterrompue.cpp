// Runs the e-mailing campaign 12 of a base to a real SMTP server, and stops
// dead at one step of one mail, waiting there to be killed, as a program
// that ends in the middle of a send.
// usage: outil_campagne <dossier de la base> <port SMTP> <étape> <rang>
// étape, for the mail of rang (from 1): avant-remise (in transfer, its end
// held back), pendant-fin (its end handed over), apres-reponse (the
// server's answer come, its outcome not yet written). The line
// "arrêt <étape> <rang>" on the standard output says it is there.

#include "core/BaseDonnees.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/ServicesDossiers.h"
#include "events/EcrivainJournal.h"
#include "mail/FormRecupMails.h"
#include "mail/ModEmails.h"
#include "sales/FenetresVentes.h"
#include "sales/FormMailing.h"
#include "templates/FenetresModeles.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>
#include <unistd.h>

namespace {

QString g_etape;
int g_rang = 0;

[[noreturn]] void Attendre(const char* etape, int rang) {
  std::printf("arrêt %s %d\n", etape, rang);
  std::fflush(stdout);
  for (;;) ::pause();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 5) return 2;
  Principale::Chemin = QString::fromLocal8Bit(argv[1]);
  g_etape = QString::fromLocal8Bit(argv[3]);
  g_rang = QString::fromLatin1(argv[4]).toInt();
  EnregistrerJournalEvenements();
  EnregistrerFenetresVentes();
  EnregistrerFenetresModeles();
  EnregistrerFenetresMail();
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("Jean Dupont"));
  Principale::Perso.DefinirTexte(QStringLiteral("MonEmail"), QStringLiteral("jean@brennix.fr"));
  Principale::Perso.DefinirTexte(QStringLiteral("TypeEnvoi"), QStringLiteral("2"));
  Principale::Perso.DefinirTexte(QStringLiteral("SMTP"), QStringLiteral("localhost"));
  Principale::Perso.DefinirTexte(QStringLiteral("PorSMTP"), QString::fromLatin1(argv[2]));
  Principale::Perso.DefinirCoche(QStringLiteral("UseSSL"), 0);
  Principale::Perso.DefinirTexte(QStringLiteral("CDOAuth"), QStringLiteral("0"));
  Principale::Droits.clear();
  const auto reponses = RepondeurScripte::Installer();
  reponses->Prevoir(1);
  if (!OuvrirBase()) return 3;

  int rang = 0;
  DefinirEnvoyeurEmail([&](const QString& e, const QString& d, const QString& s, const QString& t, const QString& h,
                           const SuiviRemise& suivi) {
    const int ce = ++rang;
    SuiviRemise arrete = suivi;
    arrete.avantRemise = [suivi, ce] {
      if (ce == g_rang && g_etape == u"avant-remise") Attendre("avant-remise", ce);
      return !suivi.avantRemise || suivi.avantRemise();
    };
    arrete.pendantFin = [suivi, ce] {
      if (ce == g_rang && g_etape == u"pendant-fin") Attendre("pendant-fin", ce);
      if (suivi.pendantFin) suivi.pendantFin();
    };
    const bool envoye = ::EnvoyerEmail(e, d, QString(), QString(), s, t, h, QString(), false, false, false, arrete);
    if (ce == g_rang && g_etape == u"apres-reponse") Attendre("apres-reponse", ce);
    return envoye;
  });

  FormMailing ecran;
  ecran.resize(1200, 800);
  ecran.show();
  ecran.ChargerListeCampagnes();
  QTreeWidgetItem* noeud = nullptr;
  for (QTreeWidgetItemIterator it(ecran.TreeView1()); *it && !noeud; ++it)
    if ((*it)->text(0).startsWith(QStringLiteral("E-mails"))) noeud = *it;
  if (!noeud) return 4;
  ecran.TreeView1()->scrollToItem(noeud);
  const QRect zone = ecran.TreeView1()->visualItemRect(noeud);
  const QPoint point(zone.left() + 60, zone.center().y());
  QTest::mousePress(ecran.TreeView1()->viewport(), Qt::LeftButton, {}, point);
  QTest::mouseRelease(ecran.TreeView1()->viewport(), Qt::LeftButton, {}, point);
  QApplication::processEvents();
  ecran.ImageStart_Click();
  std::printf("fin %s\n", qPrintable(reponses->Textes().join(u'|')));
  return 0;
}
