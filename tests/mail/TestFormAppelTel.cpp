// The call dialog on a real database, with a fixed clock driving its ticks
// and a recording launcher standing for the softphone.

#include "EnvironnementTest.h"
#include "EcranTemoin.h"
#include "ImpressionQt.h"
#include "LanceurTest.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Notificateur.h"
#include "core/Principale.h"
#include "mail/FormAppelTel.h"
#include "mail/FormRecupMails.h"
#include "mail/NomsMail.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Stands for the companies screen: the boxes the dialog reads.
class TemoinProspect : public QWidget {
  Q_OBJECT
 public:
  TemoinProspect() {
    // Definir finds these boxes by object name, so the names are part of the contract. The widget
    // is their parent and deletes them.
    for (const char* nom : {"Num", "Telephone", "Pays"}) (new QLineEdit(this))->setObjectName(QString::fromLatin1(nom));
    for (const char* nom : {"Resume0", "Resume2"}) (new QLabel(this))->setObjectName(QString::fromLatin1(nom));
    MontrerDansLeModele(this, QStringLiteral("FormProspect"));
    // As the real follow-up, rebuilt when the journal of the company shown
    // changes.
    connect(&Notificateur::Instance(), &Notificateur::EvenementsModifies, this, [this](int numSoc) {
      // An empty box reads as 0, so nothing is counted while no company is shown, nor when the
      // journal of another company changes.
      const int affichee = findChild<QLineEdit*>(QStringLiteral("Num"))->text().toInt();
      if (affichee > 0 && numSoc == affichee) ++suivis;
    });
  }
  // A name belongs either to a line edit or to a label, so only one of the two branches acts.
  void Definir(const char* boite, const QString& texte) {
    if (auto* ligne = findChild<QLineEdit*>(QString::fromLatin1(boite))) ligne->setText(texte);
    // The summary captions are shown as the real card shows them.
    if (auto* libelle = findChild<QLabel*>(QString::fromLatin1(boite))) {
      libelle->setText(texte);
      Contexte::Societe().DefinirLibelle(QString::fromLatin1(boite), texte);
    }
  }
  // Static, so that tests can read it without the widget. It outlives each test, which is why
  // SetUp puts it back to 0.
  static inline int suivis = 0;
 public Q_SLOTS:
  void InitSuivi() { ++suivis; }
};

// Company 12 is shown on a card that stands for the real one, the launcher only records, and the
// clock stands still at 14:05:00. A test opens the dialog with Ouvrir, dials with Composer and
// lets time pass with Secondes, so no test waits for real seconds. The result is then read from
// the Evenements table through Lignes.
class AppelTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
    base = OuvrirBase();
    // Not French: the duration is written in French whatever the default.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Fenetres::Reinitialiser();
    EnregistrerFenetresMail();
    Fenetres::Enregistrer(QStringLiteral("FormProspect"), [] { return new TemoinProspect; });
    TemoinProspect::suivis = 0;
    // The cast relies on the factory registered just above, which returns a TemoinProspect under
    // this name.
    prospect = static_cast<TemoinProspect*>(Fenetres::Charger(QStringLiteral("FormProspect")));
    prospect->Definir("Num", QStringLiteral("12"));
    prospect->Definir("Telephone", QStringLiteral("01 98 76 54 32"));
    prospect->Definir("Resume0", QStringLiteral("L'Atelier d'Yves"));
    lanceur = std::make_shared<LanceurTest>();
    DefinirLanceur(lanceur);
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
    Principale::Perso.DefinirCoche(QStringLiteral("UtiliserXLite"), 1);
    Principale::Perso.DefinirTexte(QStringLiteral("LDCommande"), QStringLiteral("softphone #numero#"));
    // The expected texts depend on this time: "14H05" in the summary, and 14:05:02 or 14:05:03 as
    // the dates in the journal.
    instant = QDateTime(QDate(2026, 12, 18), QTime(14, 5, 0));
    Horloge::Fixer(instant);
  }
  void TearDown() override {
    Fenetres::Reinitialiser();
    DefinirLanceur(nullptr);
    QLocale::setDefault(QLocale::c());
    EnvironnementTest::TearDown();
  }

  // The dialog gets its name and its numbers through its named controls. The tests look at the
  // number columns, or at the message that there is no number, as soon as this returns, with no
  // further call.
  FormAppelTel* Ouvrir(const QString& nom, const QString& numeros) {
    QWidget* ecran = Fenetres::AuPremierPlan(NomsMail::FormAppelTel::Nom);
    BoitesEcrans_Ecrire(ecran, NomsMail::FormAppelTel::BoiteNom, nom);
    BoitesEcrans_Ecrire(ecran, NomsMail::FormAppelTel::Text1, numeros);
    return qobject_cast<FormAppelTel*>(ecran);
  }
  // The control may be a line edit or a label; a name that matches neither is silently ignored.
  static void BoitesEcrans_Ecrire(QWidget* ecran, const QString& nom, const QString& texte) {
    if (auto* ligne = ecran->findChild<QLineEdit*>(nom)) ligne->setText(texte);
    if (auto* libelle = ecran->findChild<QLabel*>(nom)) libelle->setText(texte);
  }
  QString Texte(FormAppelTel* appel, const QString& nom) { return appel->findChild<QLabel*>(nom)->text(); }
  // The clock moves on before the tick handler is called, so each tick sees the new time, and the
  // time passed always agrees with the number of ticks. instant is kept between calls: a second
  // call goes on from where the first stopped.
  void Secondes(FormAppelTel* appel, int n) {
    for (int i = 0; i < n; ++i) {
      instant = instant.addSecs(1);
      Horloge::Fixer(instant);
      appel->Timer1_Timer();
    }
  }
  struct Ligne {
    qint64 num, numSoc;
    QString detail, date, creation, utilisateur;
  };
  // The records are copied into plain values, so a line read before an update can still be
  // compared with the table afterwards.
  QList<Ligne> Lignes() {
    QList<Ligne> lignes;
    for (Enregistrements e = base->OuvrirEnregistrements(QStringLiteral("SELECT * FROM Evenements ORDER BY Num"));
         !e.EstFin(); e.Suivant())
      lignes << Ligne{e.Entier(QStringLiteral("Num")), e.Entier(QStringLiteral("NumSoc")), e.Texte(QStringLiteral("Detail")),
                      e.Texte(QStringLiteral("DateEvenement")), e.Texte(QStringLiteral("DateCreationEvt")),
                      e.Texte(QStringLiteral("Utilisateur"))};
    return lignes;
  }
  // Lets the pending events run, so that a dialog closing through the event queue is gone before a
  // test asks whether it is loaded.
  void Fermetures() { QApplication::processEvents(); }

  std::shared_ptr<Base> base;
  std::shared_ptr<LanceurTest> lanceur;
  TemoinProspect* prospect = nullptr;
  QDateTime instant;
};

// The summary the dialog proposes for the mobile number dialled at the starting time of the clock.
// It uses CRLF, as the journal does.
const QString kResumeJean = QStringLiteral("Appel vers le +33(0)6 12 34 56 78 (Jean Martin)\r\nDébut : 14H05");

}  // namespace

TEST_F(AppelTest, ColonnesDesNumeros) {
  const struct {
    const char* lignes;
    const char* fixe;
    const char* mobile;
  } cas[] = {
      {"01 23 45 67 89\r\n06 12 34 56 78", "+33(0)1 23 45 67 89", "+33(0)6 12 34 56 78"},
      {"07 12 34 56 78", "", "+33(0)7 12 34 56 78"},
      {"09 12 34 56 78", "+33(0)9 12 34 56 78", ""},
      {"Tél : 01 23 45 67 89\r\nJean Martin", "", ""},
      {"01 23 45 67 89\r\n01 11 11 11 11", "+33(0)1 11 11 11 11", ""},
      {"75001 Paris", "+33 (0 )7 50 01", ""},
  };
  for (const auto& c : cas) {
    FormAppelTel* appel = Ouvrir(QStringLiteral("Jean Martin"), QString::fromUtf8(c.lignes));
    EXPECT_EQ(Texte(appel, QStringLiteral("NumTel0")), QString::fromUtf8(c.fixe)) << c.lignes;
    EXPECT_EQ(Texte(appel, QStringLiteral("NumTel1")), QString::fromUtf8(c.mobile)) << c.lignes;
    // The third column shows the company's own number, taken from the card and not from the
    // contact, so it is the same in every case.
    EXPECT_EQ(Texte(appel, QStringLiteral("NumTel2")), QStringLiteral("+33(0)1 98 76 54 32"));
    for (int i = 0; i < 3; ++i) {
      // The caption of a column has the blue colour exactly when the column holds a number, so the
      // check works both ways.
      const bool rempli = !Texte(appel, QStringLiteral("NumTel%1").arg(i)).isEmpty();
      EXPECT_EQ(appel->findChild<QLabel*>(QStringLiteral("Label1_%1").arg(i))->styleSheet().contains(QStringLiteral("rgb(51, 85, 170)")),
                rempli);
    }
    // Each case needs a fresh dialog, or the numbers of the previous one could remain in the
    // columns.
    Fenetres::Decharger(NomsMail::FormAppelTel::Nom);
  }
}

TEST_F(AppelTest, SansAucunNumeroLeDialogueSeFerme) {
  // The company's number has to go as well, since it would fill the third column and the dialog
  // would stay open.
  prospect->Definir("Telephone", QString());
  Ouvrir(QStringLiteral("Jean Martin"), QStringLiteral("\r\n"));
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Ce contact ne possède pas de numéro de téléphone")});
  Fermetures();
  EXPECT_FALSE(Fenetres::EstChargee(NomsMail::FormAppelTel::Nom));
}

TEST_F(AppelTest, AppelAbsentConfirme) {
  FormAppelTel* appel = Ouvrir(QStringLiteral("Jean Martin"), QStringLiteral("01 23 45 67 89\r\n06 12 34 56 78"));
  // The index is that of the column: 1 dials the mobile number, which the proposed summary then
  // names.
  appel->Composer(1);
  EXPECT_TRUE(appel->Timer1()->isActive());
  // A QPlainTextEdit gives its text with plain LF, so the CRLF of the expected summary is
  // converted first.
  EXPECT_EQ(appel->findChild<QPlainTextEdit*>(QStringLiteral("TexteSaisi"))->toPlainText(),
            QString(kResumeJean).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  // The opening line is in the journal after the second tick, dated with the clock at that moment.
  Secondes(appel, 2);
  ASSERT_EQ(Lignes().size(), 1);
  const Ligne premiere = Lignes().at(0);
  EXPECT_EQ(premiere.detail, QStringLiteral("Appel téléphonique vers Jean Martin(initialisation)"));
  EXPECT_EQ(premiere.numSoc, 12);
  EXPECT_EQ(premiere.date, QStringLiteral("2026-12-18 14:05:02"));
  EXPECT_EQ(premiere.creation, premiere.date);
  EXPECT_EQ(premiere.utilisateur, QStringLiteral("jdupont"));
  Secondes(appel, 1);
  EXPECT_EQ(Texte(appel, QStringLiteral("Duree")), QStringLiteral("3"));
  // This choice stops the count and adds the line saying that the person called is absent.
  appel->Label5_Click(7);
  EXPECT_FALSE(appel->Timer1()->isActive());
  appel->Ok_Click();
  Fermetures();
  const QList<Ligne> lignes = Lignes();
  ASSERT_EQ(lignes.size(), 1);
  // Ok rewrites the opening line instead of adding a second one: the number stays the same, while
  // the text and both dates are replaced. Three seconds out of sixty give 0,05 minute, with a
  // decimal comma in spite of the English locale set in SetUp.
  EXPECT_EQ(lignes.at(0).num, premiere.num);
  EXPECT_EQ(lignes.at(0).detail, QStringLiteral("Appel téléphonique\r\n") + kResumeJean +
                                     QStringLiteral("\r\nRéponse mais Jean Martin est absent\r\nDurée :0,05 minute(s)"));
  EXPECT_EQ(lignes.at(0).date, QStringLiteral("2026-12-18 14:05:03"));
  EXPECT_EQ(lignes.at(0).creation, lignes.at(0).date);
  // The follow-up of the company shown follows each write of the call: the
  // opening line, then the summary.
  EXPECT_EQ(TemoinProspect::suivis, 2);
  EXPECT_FALSE(Fenetres::EstChargee(NomsMail::FormAppelTel::Nom));
  EXPECT_EQ(lanceur->documents, QStringList());
}

TEST_F(AppelTest, DeroulementsDUnAppel) {
  const struct {
    const char* nom;
    int avantPause;   // seconds before the pause (-1: no pause)
    int apresPause;   // seconds after the pause, the count stopped
    const char* minutes;
    // Whether the opening line is expected before Ok: after one second there is none yet, after
    // ninety there is.
    bool initialisation;
  } cas[] = {
      {"confirmé après une seconde", 1, 0, "0,02", false},
      {"mis en pause à une seconde", 1, 5, "0,02", false},
      {"quatre-vingt-dix secondes", 90, 0, "1,50", true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // The cases share one database, so the journal is emptied for the line counts to hold for each
    // case alone.
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements")));
    FormAppelTel* appel = Ouvrir(QStringLiteral("Jean Martin"), QStringLiteral("06 12 34 56 78"));
    appel->Composer(1);
    Secondes(appel, c.avantPause);
    // A click on the duration stops the count, as the timer shows.
    appel->Duree_Click();
    EXPECT_FALSE(appel->Timer1()->isActive());
    EXPECT_EQ(Lignes().size(), c.initialisation ? 1 : 0);
    appel->Ok_Click();
    Fermetures();
    const QList<Ligne> lignes = Lignes();
    // One line in every case: Ok writes it itself after a call too short for an opening line, and
    // replaces the opening line otherwise.
    ASSERT_EQ(lignes.size(), 1);
    EXPECT_TRUE(lignes.at(0).detail.endsWith(QStringLiteral("Durée :%1 minute(s)").arg(QString::fromLatin1(c.minutes))))
        << lignes.at(0).detail.toStdString();
    EXPECT_FALSE(lignes.at(0).detail.contains(QStringLiteral("(initialisation)")));
  }
}

// A command that does not start places no call: nothing runs, the dialog
// counts no seconds and the journal stays empty.
TEST_F(AppelTest, UneCommandeQuiNeDemarrePasNEstPasUnAppel) {
  // The first command is a quoted path containing a space and an accent, the second has a quote
  // that is never closed. Both must end in the same message.
  for (const char* ligne : {"'/opt/Mon Téléphone/softphone' #numero#", "softphone \"#numero#"}) {
    SCOPED_TRACE(ligne);
    Principale::Perso.DefinirTexte(QStringLiteral("LDCommande"), QString::fromUtf8(ligne));
    FormAppelTel* appel = Ouvrir(QStringLiteral("Zoé O'Neil"), QStringLiteral("06 12 34 56 78"));
    appel->Composer(1);
    EXPECT_FALSE(appel->Timer1()->isActive()) << "the dialog counts the seconds of a call";
    appel->Ok_Click();
    Fermetures();
    EXPECT_TRUE(Lignes().isEmpty());
    // The messages of both rounds add up, so the last one is that of the current command.
    ASSERT_FALSE(reponses->Textes().isEmpty());
    EXPECT_TRUE(reponses->Textes().last().startsWith(QStringLiteral("Erreur lors du lancement de la commande ")));
  }
}

TEST_F(AppelTest, OkSansResumeNeFaitRien) {
  FormAppelTel* appel = Ouvrir(QStringLiteral("Jean Martin"), QStringLiteral("06 12 34 56 78"));
  appel->Composer(1);
  Secondes(appel, 3);
  // With an empty summary Ok must neither close the dialog nor touch the opening line, which the
  // checks below still find in the journal.
  appel->findChild<QPlainTextEdit*>(QStringLiteral("TexteSaisi"))->clear();
  appel->Ok_Click();
  Fermetures();
  EXPECT_TRUE(Fenetres::EstChargee(NomsMail::FormAppelTel::Nom));
  ASSERT_EQ(Lignes().size(), 1);
  EXPECT_TRUE(Lignes().at(0).detail.endsWith(QStringLiteral("(initialisation)")));
}

// The company card shows another company while the call runs: the call stays
// with the company it was made for.
TEST_F(AppelTest, LAppelResteALaSocieteAppelee) {
  FormAppelTel* appel = Ouvrir(QStringLiteral("Jean Martin"), QStringLiteral("06 12 34 56 78"));
  appel->Composer(1);
  Secondes(appel, 2);
  // Ok on an empty summary leaves the dialog open, so the card can move to another company in the
  // middle of the call.
  appel->findChild<QPlainTextEdit*>(QStringLiteral("TexteSaisi"))->clear();
  appel->Ok_Click();
  // The opening line was written for company 12; the final summary must update that line and not
  // follow the card to 40.
  prospect->Definir("Num", QStringLiteral("40"));
  appel->findChild<QPlainTextEdit*>(QStringLiteral("TexteSaisi"))->setPlainText(QStringLiteral("Rappeler lundi"));
  appel->Ok_Click();
  Fermetures();
  const QList<Ligne> lignes = Lignes();
  ASSERT_EQ(lignes.size(), 1);
  EXPECT_EQ(lignes.at(0).numSoc, 12);
  EXPECT_TRUE(lignes.at(0).detail.startsWith(QStringLiteral("Appel téléphonique\r\nRappeler lundi\r\nDurée :")));
}

TEST_F(AppelTest, ReglagesReservesALAdministrateur) {
  FormAppelTel* appel = Ouvrir(QStringLiteral("Jean Martin"), QStringLiteral("06 12 34 56 78"));
  // The last right in the list is 0, which turns a click on the settings picture into a message.
  Principale::Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;0");
  appel->Image5_Click();
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Contacter votre administrateur pour\r\nconfigurer la téléphonie.")});
}

#include "TestFormAppelTel.moc"
