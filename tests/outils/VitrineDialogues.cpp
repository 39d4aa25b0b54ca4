// The main window started on messy data under a real display, with one of
// its dialogs in front, for a person to look at:
// outil_vitrine_dialogues principale|finance|reponse|sms|parametres <seconds>.
// principale: the collective-event menu popped up over the company card;
// finance: the financial editor centred, its article list open;
// reponse: the composer on a reply from the inbox, with its quote;
// sms: the SMS window after a gateway address without its message mark;
// parametres: the settings dialog's mail page; 3 s later a save made elsewhere
// changes the SMTP server, which the open dialog shows;
// carte / opportunites: the company card of a company made by hand, its
// boxes full, then with the deals panel shown.

#include "PosteCaptures.h"
#include "companies/CarteSociete.h"
#include "companies/FormProspect.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Parametres.h"
#include "core/Principale.h"
#include "core/TraductionsQt.h"
#include "events/ModEvenements.h"
#include "mail/FormMessagerie.h"
#include "shell/Demarrage.h"
#include "shell/FenetrePrincipale.h"
#include "shell/FormMsgBox.h"
#include "shell/NomsShell.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <cstdio>

namespace {

qint64 Remplir(Base& base) {
  (void)base.Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale, Ville, Telephone, Categorie) "
                                     "VALUES ('L''Œuvre « Réunie »', 'Châteauneuf-d''Ille', NULL, 'CLIENTS')"));
  const qint64 societe = base.DernierNum();
  (void)base.Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale, Ville) VALUES ('Hélène & Fils', '')"));
  (void)base.Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Prenom, Nom, Email, Mobile) "
                                     "VALUES (?, 'Zoé', 'O''Neil', 'zoe@oeuvre.fr', NULL)"),
                      {societe});
  for (const char* type : {"Réunion d''équipe « bilan »", "Formation Œnologie"})
    (void)base.Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) "
                                       "VALUES (0, '2027-01-05 14:00:00', '2026-12-01 09:00:00', 'jdupont', '%1')")
                            .arg(QString::fromUtf8(type)));
  (void)base.Executer(QStringLiteral("INSERT INTO Messages (DateHeure, Sujet, Contenu, NomExpediteur, EmailExpediteur, "
                                     "NomDestinataire, EmailDestinataire, NumSoc) VALUES ('2026-12-18 10:00:00', "
                                     "'Deuxième message d''Hélène', 'Bonjour,\r\n« Œuvre » livrée à Noël.\r\nZoé', "
                                     "'Hélène O''Neil', 'helene@oeuvre.fr', NULL, '', ?)"),
                      {societe});
  return societe;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  TraductionsQt::Installer(application);
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("principale");
  const int secondes = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 20;
  QTemporaryDir poste;
  PreparerPosteCaptures(poste);
  DefinirRepondeur(std::make_shared<RepondeurFormMsgBox>());
  FenetrePrincipale* fenetre = DemarrerFenetrePrincipale();
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return 1;
  const qint64 societe = Remplir(*base);
  auto* prospect = qobject_cast<FormProspect*>(Fenetres::AuPremierPlan(QStringLiteral("FormProspect")));
  prospect->InitListe();
  prospect->AfficherItem(int(societe));
  prospect->Carte()->ChoisirCarte(0);
  ChargerEvtCollectifs();

  QTimer::singleShot(1500, [&] {
    Fenetres::Decharger(QStringLiteral("FormAccueil"));
    if (mode == u"principale") {
      QCursor::setPos(fenetre->mapToGlobal(QPoint(fenetre->width() / 2, fenetre->height() / 3)));
      fenetre->AfficherMenuEvenementCollectif();
    } else if (mode == u"finance") {
      QWidget* editeur = Fenetres::AuPremierPlan(QStringLiteral("FormDetailFinance"));
      if (auto* bouton = editeur->findChild<QToolButton*>(QStringLiteral("BoutonListe"))) bouton->click();
    } else if (mode == u"reponse") {
      auto* messagerie = qobject_cast<FormMessagerie*>(Fenetres::AuPremierPlan(QStringLiteral("FormMessagerie")));
      auto* arbre = messagerie->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
      for (QTreeWidgetItemIterator it(arbre); *it; ++it)
        if ((*it)->text(0).contains(QStringLiteral("Hélène"))) {
          arbre->setCurrentItem(*it);
          messagerie->TreeView1_NodeClick(*it);
          break;
        }
      messagerie->MenuM_Click(2);
    } else if (mode == u"sms") {
      Principale::Perso.DefinirTexte(QStringLiteral("UrlSMS"), QStringLiteral("http://127.0.0.1:9/send?to=#mobile#"));
      QWidget* sms = Fenetres::AuPremierPlan(QStringLiteral("FormEnvoiSMS"));
      if (auto* texte = sms->findChild<QPlainTextEdit*>()) texte->setPlainText(QStringLiteral("Rendez-vous à l'Œil de « Zoé »"));
    } else if (mode == u"carte" || mode == u"opportunites") {
      (void)base->Executer(QStringLiteral("UPDATE Societes SET Categorie = 'SAISIE MANUELLE', StatutJuridique = 'Profession libérale', "
                                          "Proprietaire = 'jdupont', Free1 = 'Menuiserie d''art « Œuvre »', "
                                          "MaisonMere = 'Groupe Hélène & Fils', NomContact = 'Zoé O''Neil' WHERE Num = ?"),
                           {societe});
      prospect->AfficherItem(int(societe));
      if (mode == u"opportunites") prospect->Opportunites_Click();
    } else if (mode == u"parametres") {
      Fenetres::AuPremierPlan(QStringLiteral("FormParametres"));
      Fenetres::Appeler(QStringLiteral("FormParametres"), "AfficherParam(int)", 9);
      QTimer::singleShot(3000, [] {
        Principale::Champ(QStringLiteral("SMTP"))->texte = QStringLiteral("smtp.l'œuvre-réunie.fr");
        Principale::Champ(QStringLiteral("PorSMTP"))->texte = QStringLiteral("587");
        Principale::Champ(QStringLiteral("CodeUtilisateurOut"))->texte = QStringLiteral("zoé.o'neil@œuvre.fr");
        EnregistrerParametres();
      });
    }
  });
  QTimer::singleShot(secondes * 1000, [] { QApplication::exit(0); });
  return application.exec();
}
