// The settings dialog closed by the user while one of its handlers waits for
// the answer to its question: the box runs its own event loop, "Fermer" is
// clicked inside it, then the question is answered. The handler must go on
// over a dialog that still lives (hidden, out of the registry), the dialog
// must not show itself again, and it must be gone once control is back in
// the event loop. Run under AddressSanitizer, a freed dialog is a failure;
// without it, the freed memory is scribbled over so that it shows as well.

#include "ParametresTest.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/MessageBox.h"
#include "platform/Environnement.h"
#include "settings/BaseDeDonnees.h"
#include "settings/FormParametres.h"
#include "settings/LiensInternet.h"
#include "settings/NomsParametres.h"
#include "settings/OperationsSysteme.h"
#include "settings/Utilisateurs.h"

#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <malloc.h>

namespace {

namespace N = NomsParametres::FormParametres;

// Answers like the scripted answerer; on the question that begins with
// `declencheur`, it first runs a local event loop, as the real box does, in
// which the dialog's "Fermer" is clicked.
class RepondeurQuiFerme : public RepondeurScripte {
 public:
  QString declencheur;
  int reponse = Reponse::Ok;
  bool fermeDansLaQuestion = true;  // armed by the test
  bool vivantApresLaQuestion = false;

  int Repondre(const QString& texte, int style) override {
    const int prevue = RepondeurScripte::Repondre(texte, style);
    if (fermeDansLaQuestion || !texte.startsWith(declencheur)) return prevue;
    fermeDansLaQuestion = true;
    QPointer<QWidget> dialogue = Fenetres::Instance(QString::fromLatin1(N::Nom));
    QEventLoop boucle;
    QTimer::singleShot(0, &boucle, [&] {
      if (dialogue) QTest::mouseClick(dialogue->findChild<QPushButton*>(QStringLiteral("BoutonDNL1")), Qt::LeftButton);
      QTimer::singleShot(0, &boucle, &QEventLoop::quit);
    });
    boucle.exec();
    vivantApresLaQuestion = !dialogue.isNull();
    return reponse;
  }
};

struct Cas {
  const char* nom;
  int page;
  // What the user prepares on the page, then the click that asks.
  std::function<void(FormParametres*)> declencher;
  const char* question;  // the start of the question closed under
  int reponse;
};

class QuestionsDuDialogueTest : public ParametresTest {
 protected:
  void SetUp() override {
    ParametresTest::SetUp();
    // Freed memory no longer holds what it held.
    mallopt(M_PERTURB, 0xA5);
    EnregistrerFenetresParametres();
    repondeur = std::make_shared<RepondeurQuiFerme>();
    DefinirRepondeur(repondeur);
    reponses = repondeur;
  }
  void TearDown() override {
    mallopt(M_PERTURB, 0);
    ParametresTest::TearDown();
  }
  FormParametres* Ouvrir(int page) {
    Fenetres::AuPremierPlan(QString::fromLatin1(N::Nom));
    Fenetres::Appeler(QString::fromLatin1(N::Nom), N::AfficherParam, page);
    return qobject_cast<FormParametres*>(Fenetres::Instance(QString::fromLatin1(N::Nom)));
  }

  std::shared_ptr<RepondeurQuiFerme> repondeur;
};

void Cliquer(QWidget* dialogue, const char* nom) {
  QWidget* controle = dialogue->findChild<QWidget*>(QString::fromLatin1(nom));
  ASSERT_TRUE(controle) << nom;
  QTest::mouseClick(controle, Qt::LeftButton);
}

void CliquerElement(QListWidget* liste, int ligne) {
  ASSERT_LT(ligne, liste->count());
  QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(liste->item(ligne)).center());
}

void Taper(QWidget* dialogue, const char* nom, const QString& texte) {
  auto* boite = dialogue->findChild<QLineEdit*>(QString::fromLatin1(nom));
  ASSERT_TRUE(boite) << nom;
  boite->selectAll();
  QTest::keyClick(boite, Qt::Key_Delete);
  QTest::keyClicks(boite, texte);
}

TEST_F(QuestionsDuDialogueTest, FermerPendantUneQuestionLaisseLeGestionnaireFinirSurUnDialogueVivant) {
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Liens (TitreLien, Lien) VALUES ('ANNUAIRE', 'https://a.test/')")));
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Utilisateurs (UserName, ComputerName, Utilisateur, Droits) "
                                            "VALUES ('pmartin', 'PC-2', 'Jean Dupont', '')")));
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Utilisateurs (UserName, ComputerName, Utilisateur, Droits) "
                                            "VALUES ('lbernard', 'PC-3', 'Luc Bernard', '')")));
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Proprietaire) VALUES (1, 'A', 'Jean')")));
  const QString autre = Dossier(QStringLiteral("autre")) + QStringLiteral("/Brennix.dat");
  QFile(autre).open(QIODevice::WriteOnly);
  ASSERT_TRUE(Fichiers::EcrireFichier(BaseDeDonnees::FichierHistorique(), autre, 0));

  const Cas cas[] = {
      {"suppression d'un lien", 15,
       [](FormParametres* d) {
         CliquerElement(d->findChild<QListWidget*>(QStringLiteral("ListeLiens")), 0);
         Cliquer(d, "Supprimer");
       },
       "Confirmez-vous la suppression de ce lien", Reponse::Ok},
      {"application des agendas externes", 13, [](FormParametres* d) { Cliquer(d, "BoutonDNL2"); },
       "Modifications enregistrées", Reponse::Ok},
      {"suppression d'un utilisateur", 16,
       [](FormParametres* d) {
         auto* liste = d->findChild<QListWidget*>(QStringLiteral("ListeUtilisateurs"));
         const QList<QListWidgetItem*> jean = liste->findItems(QStringLiteral("Jean Dupont"), Qt::MatchStartsWith);
         ASSERT_EQ(jean.size(), 1);
         CliquerElement(liste, liste->row(jean.first()));
         Cliquer(d, "SupprimerUtilisateur");
       },
       "Confirmez-vous la suppression de cet utilisateur", Reponse::Ok},
      {"réaffectation des actions", 7,
       [](FormParametres* d) {
         Taper(d, "Util1", QStringLiteral("Jean"));
         Taper(d, "Util2", QStringLiteral("Paul"));
         Cliquer(d, "BoutonDNL4");
       },
       "Confirmez-vous", Reponse::Annuler},
      {"purge", 14, [](FormParametres* d) { Cliquer(d, "Label10"); }, "Confirmez-vous la suppression de toutes",
       Reponse::Annuler},
      {"maintenance", 14, [](FormParametres* d) { Cliquer(d, "Label14"); }, "", Reponse::Annuler},
      {"doublons", 14, [](FormParametres* d) { Cliquer(d, "Label12"); }, "", Reponse::Annuler},
      {"tout effacer", 4, [](FormParametres* d) { Cliquer(d, "Label5_38"); },
       "Confirmez-vous la réinitialisation", Reponse::Ok},
      {"connexion à une base de l'historique", 8,
       [](FormParametres* d) {
         auto* liste = d->findChild<QListWidget*>(QStringLiteral("ListeBases"));
         ASSERT_EQ(liste->count(), 1);
         const QPoint point = liste->visualItemRect(liste->item(0)).center();
         QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, point);
         QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, point);
       },
       "Confirmez-vous la connexion", Reponse::Annuler},
      {"exclusion d'un poste", 19,
       [](FormParametres* d) {
         auto* liste = d->findChild<QListWidget*>(QStringLiteral("ListeSynchro"));
         // An entry of the synchronisation program's status list.
         auto* element = new QListWidgetItem(QStringLiteral("Poste     PC-3 lbernard"), liste);
         element->setData(Qt::UserRole, QStringLiteral("lbernard"));
         element->setData(Qt::UserRole + 1, QStringLiteral("PC-3"));
         QTest::mousePress(liste->viewport(), Qt::RightButton, {}, liste->visualItemRect(element).center());
         auto* menu = d->findChild<QMenu*>(QStringLiteral("MenuUtil"));
         ASSERT_TRUE(menu && menu->isVisible());
         menu->actions().first()->trigger();
         menu->hide();
         ASSERT_EQ(d->Page(), 21);
         Cliquer(d, "BoutonDNL2");
       },
       "Confirmez-vous l'exclusion", Reponse::Ok},
      {"réinitialisation de la synchronisation", 19, [](FormParametres* d) { Cliquer(d, "Label23"); }, "",
       Reponse::Annuler},
      {"effacement de la synchronisation", 19, [](FormParametres* d) { Cliquer(d, "Label26"); }, "",
       Reponse::Annuler},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    repondeur->declencheur = QString::fromUtf8(c.question);
    repondeur->reponse = c.reponse;
    repondeur->fermeDansLaQuestion = false;
    const QPointer<FormParametres> dialogue = Ouvrir(c.page);
    ASSERT_TRUE(dialogue);
    const int avant = repondeur->Questions().size();
    c.declencher(dialogue);
    ASSERT_TRUE(repondeur->fermeDansLaQuestion) << repondeur->Textes().mid(avant).join(u'|').toStdString();
    // The handler ran to its end over the dialog, which did not show again.
    EXPECT_TRUE(repondeur->vivantApresLaQuestion);
    EXPECT_FALSE(Fenetres::EstChargee(QString::fromLatin1(N::Nom)));
    if (dialogue) EXPECT_FALSE(dialogue->isVisible());
    // Back in the event loop, it goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialogue.isNull());
  }
  // What was confirmed before the close was done.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT COUNT(*) FROM Liens")), QStringList{QStringLiteral("0")});
  EXPECT_EQ(Lignes(QStringLiteral("SELECT COUNT(*) FROM Utilisateurs WHERE UserName = 'pmartin'")),
            QStringList{QStringLiteral("0")});
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Utilisateur FROM Utilisateurs WHERE UserName = 'lbernard'")),
            QStringList{QStringLiteral("IGNORED")});
}

}  // namespace
