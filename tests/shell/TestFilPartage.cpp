// The shared feed file beside the database: the bottom bar appends its lines
// to it and polls it for the lines of the other workstations.

#include "EnvironnementTest.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "shell/FormBasDePage.h"
#include "shell/FormNewPop.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Background the feed entry takes when a poll reads a changed file; while it shows, polls leave
// the file alone. At rest the background is white.
const QColor kSurbrillance(255, 153, 17);

// Drives the bar by calling its timer slots directly, so no test waits for real time. Each test
// plays two roles on one file: this workstation through `bas`, another through EcrireAutrePoste.
class FilPartageTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    Principale::Chemin = Dossier(QStringLiteral("base"));
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("Jean Dupont"));
    // A plain widget is enough, as the tests ask just whether this window is loaded.
    Fenetres::Enregistrer(QStringLiteral("FormTchat"), [] { return new QWidget; });
    Fenetres::Enregistrer(QStringLiteral("FormNewPop"), [] {
      auto* pop = new FormNewPop;
      pop->Charger();
      return pop;
    });
    // With the clock fixed at 14:05:30, appended lines start with 14:05, and the user name set
    // above gives the initials JD.
    Horloge::Fixer(QDateTime(QDate(2026, 3, 2), QTime(14, 5, 30)));
  }

  QString Fil() const { return FormBasDePage::CheminFil(); }
  // A file that can't be opened gives the same empty result as an empty one, so a test about
  // deletion has to check existence itself.
  QByteArray Octets() const {
    QFile fichier(Fil());
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
  }

  // Writes the file as another workstation does, with a modification time
  // of its own so that the poll sees a change.
  void EcrireAutrePoste(const QByteArray& octets) {
    {
      // The inner block closes the file, flushing its bytes, before the time is set; a later write
      // would replace that time with the real one.
      QFile fichier(Fil());
      ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
      fichier.write(octets);
    }
    QFile fichier(Fil());
    ASSERT_TRUE(fichier.open(QIODevice::ReadWrite));
    // The seconds count up from 1 within a test, so two writes never share a time even when their
    // sizes match. They must stay below 60 to form a valid QTime.
    ASSERT_TRUE(fichier.setFileTime(QDateTime(QDate(2025, 1, 1), QTime(8, 0, ++m_secondes)), QFileDevice::FileModificationTime));
  }

  // Six ticks are enough to end the highlight, after which the next poll reads the file again.
  void Blanchir() {
    for (int i = 0; i < 6; ++i) bas.Timer1_Timer();
  }

  // Built with the fixture, hence before SetUp sets the folder and the user.
  FormBasDePage bas;
  int m_secondes = 0;
};

TEST_F(FilPartageTest, EcrireLogAjouteDesLignesHeureInitialesTexte) {
  bas.EcrireLog(QStringLiteral("Jean Dupont, bonjour."));
  bas.EcrireLog(QStringLiteral("Nouveau client (Café Noël)"));
  // The text is appended as UTF-8: é takes the two bytes C3 A9.
  EXPECT_EQ(Octets(), QByteArray("14:05 JD : Jean Dupont, bonjour.\r\n14:05 JD : Nouveau client (Caf\xc3\xa9 No\xc3\xabl)\r\n"));
  EXPECT_EQ(bas.DernierFil(), QStringLiteral("14:05 JD : Nouveau client (Café Noël)"));
}

TEST_F(FilPartageTest, EcrireLogReduitLesLignesVidesDoubles) {
  // Pairs of line ends are halved in one pass, not repeated: two become one, four become two, so
  // one blank line remains before "trois".
  bas.EcrireLog(QStringLiteral("un\r\n\r\ndeux\r\n\r\n\r\n\r\ntrois"));
  EXPECT_EQ(Octets(), QByteArray("14:05 JD : un\r\ndeux\r\n\r\ntrois\r\n"));
}

TEST_F(FilPartageTest, EcrireLogSupprimeUnFichierDePlusDe10000Octets) {
  struct Cas {
    int taille;
    bool garde;
  };
  // The size is tested before the append: 10000 bytes grow to 10016, while 10001 are dropped and
  // just the new 16 remain.
  for (const Cas& cas : {Cas{10000, true}, Cas{10001, false}}) {
    EcrireAutrePoste(QByteArray(cas.taille, 'x'));
    bas.EcrireLog(QStringLiteral("fin"));
    const QByteArray attendu = QByteArray("14:05 JD : fin\r\n");
    EXPECT_EQ(Octets().size(), (cas.garde ? cas.taille : 0) + attendu.size()) << cas.taille;
    EXPECT_TRUE(Octets().endsWith(attendu));
  }
}

TEST_F(FilPartageTest, LaLigneDuPosteNEstPasRelueCommeNouvelle) {
  // The exclamation mark matters: the same text from another workstation would open the
  // notification.
  bas.EcrireLog(QStringLiteral("Bonjour !"));
  bas.Rafraichissement_Timer();
  EXPECT_EQ(bas.FondFil(), QColor(Qt::white));
  EXPECT_FALSE(Fenetres::FormChargee(QStringLiteral("FormNewPop")));
}

TEST_F(FilPartageTest, LaLigneDUnAutrePosteSAfficheEnSurbrillance) {
  // Here é is the single byte E9, not UTF-8, and must still be read correctly. Of the two lines,
  // the last becomes the entry.
  EcrireAutrePoste("14:00 MM : ancienne\r\n14:01 MM : Nouvelle proposition commerciale (Caf\xe9)\r\n");
  bas.Rafraichissement_Timer();
  EXPECT_EQ(bas.DernierFil(), QStringLiteral("14:01 MM : Nouvelle proposition commerciale (Café)"));
  EXPECT_EQ(bas.FondFil(), kSurbrillance);
  EXPECT_EQ(bas.BoutonSurvole(), -1);
}

TEST_F(FilPartageTest, PendantLaSurbrillanceLeFichierNEstPasLu) {
  EcrireAutrePoste("14:01 MM : une\r\n");
  bas.Rafraichissement_Timer();
  EcrireAutrePoste("14:02 MM : deux\r\n");
  bas.Rafraichissement_Timer();
  // The skipped change isn't lost: once the highlight ends, the next poll still finds it.
  EXPECT_EQ(bas.DernierFil(), QStringLiteral("14:01 MM : une"));
  Blanchir();
  bas.Rafraichissement_Timer();
  EXPECT_EQ(bas.DernierFil(), QStringLiteral("14:02 MM : deux"));
}

TEST_F(FilPartageTest, LeDialogueGardeSaDerniereEntree) {
  // The byte A7 (§) separates entries within one line, and the last one is kept. The literal is
  // split after it because a hex escape would otherwise swallow the digits of the time.
  EcrireAutrePoste("\xa7" "14:00 MM : Tous bonjour\xa7" "14:03 MM : Jean Dupont > on se voit ?\r\n");
  bas.Rafraichissement_Timer();
  EXPECT_EQ(bas.DernierFil(), QStringLiteral("14:03 MM : Jean Dupont > on se voit ?"));
}

TEST_F(FilPartageTest, LesLignesAdresseesVontAuDestinataireEtALExpediteur) {
  struct Cas {
    QByteArray ligne;
    bool montree;
    bool dialogue;
  };
  // Text before " > " names the addressee, compared with case. The addressee gets the line and the
  // dialogue, the sender, known by the initials JD, just the line. "prix > 100" is therefore
  // hidden as addressed to someone else, whereas a ">" inside the time doesn't count.
  const Cas cas[] = {
      {"14:03 MM : Jean Dupont > rappelle-moi", true, true},
      {"14:03 JD : Vente > Le client a rappel\xe9.", true, false},
      {"14:03 MM : Vente > entre nous", false, false},
      {"14:03 MM : prix > 100", false, false},
      {"14:0> MM : rien", true, false},
      {"14:03 MM : Jean dupont > casse", false, false},
  };
  for (const Cas& c : cas) {
    // Both the window and the highlight would carry over from the previous case, the latter
    // keeping the poll from reading.
    Fenetres::Decharger(QStringLiteral("FormTchat"));
    Blanchir();
    EcrireAutrePoste(c.ligne + "\r\n");
    bas.Rafraichissement_Timer();
    EXPECT_EQ(bas.DernierFil().isEmpty(), !c.montree) << c.ligne.constData();
    EXPECT_EQ(Fenetres::FormChargee(QStringLiteral("FormTchat")), c.dialogue) << c.ligne.constData();
    EXPECT_FALSE(Fenetres::FormChargee(QStringLiteral("FormNewPop"))) << c.ligne.constData();
  }
}

TEST_F(FilPartageTest, UneLigneAvecPointDExclamationSAfficheEnNotification) {
  EcrireAutrePoste("14:04 MM : Serveur arr\xeat\xe9 !\r\n");
  bas.Rafraichissement_Timer();
  auto* pop = qobject_cast<FormNewPop*>(Fenetres::Instance(QStringLiteral("FormNewPop")));
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->Message()->text(), QStringLiteral("14:04 MM : Serveur arrêté !"));
  EXPECT_EQ(pop->Message()->palette().color(QPalette::WindowText), QColor(Qt::white));
}

TEST_F(FilPartageTest, LePollSupprimeUnFichierDePlusDe3000Octets) {
  struct Cas {
    int taille;
    bool garde;
  };
  for (const Cas& cas : {Cas{3000, true}, Cas{3001, false}}) {
    Blanchir();
    const QByteArray ligne("14:04 MM : fin\r\n");
    // The filler makes the total exact: for 3000, 2982 letters, 2 bytes of line end and the 16 of
    // the last line.
    EcrireAutrePoste(QByteArray(cas.taille - ligne.size() - 2, 'x') + "\r\n" + ligne);
    ASSERT_EQ(QFileInfo(Fil()).size(), cas.taille);
    bas.Rafraichissement_Timer();
    // Even the file that gets deleted is read first, so its last line is shown.
    EXPECT_EQ(bas.DernierFil(), QStringLiteral("14:04 MM : fin"));
    EXPECT_EQ(QFileInfo::exists(Fil()), cas.garde) << cas.taille;
  }
}

TEST_F(FilPartageTest, UnFichierVideNeDonneAucuneEntree) {
  EcrireAutrePoste("");
  bas.Rafraichissement_Timer();
  EXPECT_EQ(bas.DernierFil(), QString());
  // The changed file alone sets the highlight, even with nothing to show.
  EXPECT_EQ(bas.FondFil(), kSurbrillance);
}

TEST_F(FilPartageTest, LInstanceAutoNeLitPasLeFichier) {
  Principale::LigneDeCommande = QStringLiteral("Auto");
  // The exclamation mark would normally bring a notification, and the new time a highlight; with
  // "Auto" on the command line the entry stays the greeting.
  EcrireAutrePoste("14:04 MM : Serveur !\r\n");
  bas.Rafraichissement_Timer();
  EXPECT_EQ(bas.DernierFil(), QStringLiteral("Bonjour\r\n"));
  EXPECT_EQ(bas.FondFil(), QColor(Qt::white));
}

}  // namespace
