// Event creation from free text: the company a text names, the row that
// AjouterEvenement writes, the views it refreshes, and the free slot of a
// Google-synchronised day; on a real journal.

#include "JournalTest.h"
#include "TemoinProcessus.h"
#include "EcranTemoin.h"
#include "core/DeclenchementProcessus.h"
#include "AppelsTemoins.h"
#include "core/Arbres.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Notificateur.h"
#include "core/Principale.h"
#include "events/ModEvenements.h"

#include <QFile>
#include <QLineEdit>
#include <QTreeWidget>
#include "TemoinGoogle.h"

#include "TemoinOutlook.h"
#include <gtest/gtest.h>

namespace {

// A screen that notes what it is asked, in the shared order of the
// stand-ins, with the boxes the event service reads.
class Temoin : public QWidget {
  Q_OBJECT
 public:
  // The object names set here are what Boite searches for, and the parent given to each box makes
  // the widget delete it.
  explicit Temoin(const QString& nom) : m_nom(nom) {
    for (const char* boite : {"Num", "NumSoc", "Utilisateur"}) {
      auto* ligne = new QLineEdit(this);
      ligne->setObjectName(QString::fromLatin1(boite));
    }
    MontrerDansLeModele(this, nom);
  }
  // The name must be one of the three created in the constructor: findChild returns null for
  // another one, and the result is used without a test.
  void Boite(const char* nom, const QString& texte) { findChild<QLineEdit*>(QString::fromLatin1(nom))->setText(texte); }
 public Q_SLOTS:
  // Being slots, these methods can be called by name through Qt's meta-object system. Each one
  // records its call and changes nothing else.
  void InitSuivi() { Noter(QStringLiteral("InitSuivi")); }
  void ActualiserTout() { Noter(QStringLiteral("ActualiserTout")); }
  void ActualiserJour(const QDate& jour) { Noter(QStringLiteral("ActualiserJour ") + jour.toString(QStringLiteral("dd/MM/yyyy"))); }
  void ActualiserTaches2030() { Noter(QStringLiteral("ActualiserTaches2030")); }
  void MajEvt(int numero) { Noter(QStringLiteral("MajEvt %1").arg(numero)); }
  void InitSuiviAffaire() { Noter(QStringLiteral("InitSuiviAffaire")); }
  void SupprAlerte(int numero) { Noter(QStringLiteral("SupprAlerte %1").arg(numero)); }

 private:
  // The screen's name comes first, so a call to MajEvt(5) on FormAction is noted as
  // "FormAction.MajEvt 5" and calls from several screens stay distinct in one list.
  void Noter(const QString& methode) { AppelsTemoins::Noter(m_nom + u'.' + methode); }
  QString m_nom;
};

// A row of Evenements as the tests read it back. A num of 0 stands for an empty table.
struct Ligne {
  qint64 num = 0;
  qint64 numSoc = 0;
  QString date, creation, utilisateur, detail;
};

// Fixture for the event tests: it provides the known users, empties the call records and listens
// to the notifier. Its helpers write rows with plain SQL, so preparing data leaves nothing in the
// records that the tests examine.
class AjoutEvenementTest : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    // Both names can be addressed with an at sign; the tests expect marc to be the user who
    // writes.
    Principale::ListeUtilisateurs = {QStringLiteral("marc"), QStringLiteral("sophie")};
    // The two call records live outside the fixture, so calls from an earlier test would otherwise
    // be counted in this one.
    AppelsTemoins::Oublier();
    OublierAppelsProcessus();
    // The views learn of a write through the notifier: what it was told.
    m_ecoute = QObject::connect(&Notificateur::Instance(), &Notificateur::EvenementsModifies,
                                [this](int numSoc) { signales << numSoc; });
  }
  void TearDown() override {
    // The connection was made without a receiver object, so Qt does not drop it when the fixture
    // dies. Left in place, a later signal would call a lambda that holds a dangling this.
    QObject::disconnect(m_ecoute);
    JournalTest::TearDown();
  }
  // Company numbers in the order of the signals, duplicates kept, because the tests count signals
  // as well as companies.
  QList<int> signales;
  QMetaObject::Connection m_ecoute;

  // EXPECT is used because the ASSERT macros return without a value and so do not compile in a
  // function that returns one.
  qint64 Societe(const QString& nom) {
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale) VALUES (?)"), {nom}));
    return base->DernierNum();
  }
  void Contact(qint64 societe, const QString& prenom, const QString& nom) {
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Prenom, Nom) VALUES (?, ?, ?)"), {societe, prenom, nom}));
  }
  // Bypasses AjouterEvenement: no header, no trigger and no signal, just the row as given. Dates
  // are passed in the stored form, year first.
  qint64 Evenement(const QString& date, const QString& creation, const QString& utilisateur, const QString& detail,
                   qint64 numSoc = 7) {
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, "
                                              "Detail) VALUES (?, ?, ?, ?, ?)"),
                               {numSoc, date, creation, utilisateur, detail}));
    return base->DernierNum();
  }
  // The latest row is the one with the highest Num, whatever its date or company. On an empty
  // table the default Ligne comes back, which lets a test check that nothing was written.
  Ligne Derniere() {
    Enregistrements r = base->OuvrirEnregistrements(QStringLiteral("SELECT * FROM Evenements ORDER BY Num DESC LIMIT 1"));
    Ligne l;
    if (r.EstFin()) return l;
    l.num = r.Entier(QStringLiteral("Num"));
    l.numSoc = r.Entier(QStringLiteral("NumSoc"));
    l.date = r.Texte(QStringLiteral("DateEvenement"));
    l.creation = r.Texte(QStringLiteral("DateCreationEvt"));
    l.utilisateur = r.Texte(QStringLiteral("Utilisateur"));
    l.detail = r.Texte(QStringLiteral("Detail"));
    return l;
  }
  // Registers a witness screen under that name; shown ones count as open.
  Temoin* Ecran(const QString& nom, bool montre = true) {
    // The factory copies the name, since it runs when the screen is loaded and may outlive this
    // call.
    Fenetres::Enregistrer(nom, [nom] { return new Temoin(nom); });
    // A screen registered but not loaded lets a test check later that the code under test did not
    // load it.
    if (!montre) return nullptr;
    // The cast relies on the factory registered just above, which creates a Temoin.
    auto* ecran = static_cast<Temoin*>(Fenetres::Charger(nom));
    ecran->show();
    return ecran;
  }

};

// ------------------------------------------------------------------ the company a text names

TEST_F(AjoutEvenementTest, SocieteNommeeDansLeTexte) {
  // Dupont and Jean-Dupont share a word on purpose: "M. Dupont" must find the first and "Jean
  // Dupont" the second.
  const qint64 dupont = Societe(QStringLiteral("Dupont"));
  const qint64 martin = Societe(QStringLiteral("Martin Frères"));
  const qint64 durand = Societe(QStringLiteral("Durand SA"));
  const qint64 autre = Societe(QStringLiteral("Autre Pierre"));
  const qint64 jeanDupont = Societe(QStringLiteral("Jean-Dupont"));
  // Two contacts are called Pierre, in different companies. The order of insertion matters,
  // because one of the cases expects the last of them.
  Contact(durand, QStringLiteral("Pierre"), QStringLiteral("Durand"));
  Contact(autre, QStringLiteral("Pierre"), QStringLiteral("Leroy"));
  // This contact belongs to Martin Frères, so a search for Martin gives the same number whether it
  // matches the company or the contact.
  Contact(martin, QStringLiteral("Paul"), QStringLiteral("Martinez"));

  struct Cas {
    const char* texte;
    qint64 attendu;
  };
  // A result of -1 means that no company was found. "M. Roy" must not match the contact Leroy, and
  // an action verb that comes only as the twelfth word is too far into the text to count. In the
  // quoted reply, Pierre stands in the header line and is passed over, although a contact has that
  // name.
  const Cas cas[] = {
      {"Rappeler M. Dupont demain", dupont},
      {"Appeler Martin", martin},  // verb ending ER, contains look-up
      {"Déjeuner avec vous", -1},
      {"Appeler Jean Dupont demain", jeanDupont},
      {"Rappeler Pierre Durand lundi", durand},  // narrowed by the next word
      {"Rappeler Pierre Durand", autre},         // last word: the last contact called Pierre
      {"Voir M. Roy", -1},
      {"Appeler 3M demain", -1},
      {"Appeler Ma_tin", -1},  // "_" is no wildcard
      {"Appeler Du%nt", -1},
      {"un deux trois quatre cinq six sept huit neuf dix onze Appeler Dupont", -1},
      {"Le 3 mai, Pierre a écrit :\r\n> Rappeler Dupont", dupont},
      // After the program's own header the next line keeps its first letter.
      {"Le 17/12/2026, Marc vous écrit :\r\nMonsieur Dupont viendra", dupont},
      {"Le 17/12/2026 vous avez écrit :\r\nChez Dupont", dupont},
  };
  for (const Cas& c : cas) EXPECT_EQ(TrouverSocieteDansTexte(QString::fromUtf8(c.texte)), c.attendu) << c.texte;
}

TEST_F(AjoutEvenementTest, JeanEnDernierMotNeLitPasAuDela) {
  // Jean can start a compound such as Jean-Dupont, which calls for the word after it. Here there
  // is none, and the search has to fall back on Jean alone, which Jeanneau contains.
  const qint64 jean = Societe(QStringLiteral("Jeanneau"));
  EXPECT_EQ(TrouverSocieteDansTexte(QStringLiteral("Appeler Jean")), jean);
}

// ------------------------------------------------------------------ the row written

TEST_F(AjoutEvenementTest, EntreePlanifieeHistoriqueEtProprietaire) {
  const qint64 martin = Societe(QStringLiteral("Martin"));
  // Company 0 leaves the text to name it. "demain à 14h" counts from 17 December, hence the 18th
  // at 14:00, and as the entry is planned a header line precedes the text.
  AjouterEvenement(QStringLiteral("rappeler M. Martin demain à 14h"), 0, QString());
  Ligne l = Derniere();
  EXPECT_EQ(l.numSoc, martin);
  EXPECT_EQ(l.date, QStringLiteral("2026-12-18 14:00:00"));
  EXPECT_EQ(l.creation, QStringLiteral("2026-12-17 10:07:23"));
  EXPECT_EQ(l.utilisateur, QStringLiteral("marc"));
  EXPECT_EQ(l.detail, QStringLiteral("Le 17/12/2026 vous avez écrit :\r\nrappeler M. Martin demain à 14h"));

  // A plain note has no date to plan, so it takes the current time and is stored without a header.
  AjouterEvenement(QStringLiteral("note prise"), 7, QString());
  l = Derniere();
  EXPECT_EQ(l.date, QStringLiteral("2026-12-17 10:07:23"));
  EXPECT_EQ(l.detail, QStringLiteral("note prise"));

  // The at sign gives the event to another user, written as Sophie with a capital, and the header
  // then names the writer. 17 December 2026 is a Thursday, so "lundi" is the 21st, at midnight for
  // want of an hour.
  AjouterEvenement(QStringLiteral("@sophie appeler le client lundi"), 7, QString());
  l = Derniere();
  EXPECT_EQ(l.utilisateur, QStringLiteral("Sophie"));
  EXPECT_EQ(l.date, QStringLiteral("2026-12-21 00:00:00"));
  EXPECT_EQ(l.detail, QStringLiteral("Le 17/12/2026, Marc vous écrit :\r\n@sophie appeler le client lundi"));

  // A name alone changes the owner but plans nothing: the date equals the creation date and no
  // header is added.
  AjouterEvenement(QStringLiteral("@sophie"), 7, QString());
  l = Derniere();
  EXPECT_EQ(l.utilisateur, QStringLiteral("Sophie"));
  EXPECT_EQ(l.date, l.creation);
  EXPECT_EQ(l.detail, QStringLiteral("@sophie"));
}

TEST_F(AjoutEvenementTest, ArobaseSansUtilisateurConnuGardeLUtilisateur) {
  // In turn: a blank after the sign, the sign alone, a misspelt name and a comma. None names a
  // user of the list, so the event stays with marc.
  for (const char* texte : {"@ rappeler demain", "@", "@sophei rappeler demain", "@,demain"}) {
    AjouterEvenement(QString::fromUtf8(texte), 7, QString());
    const Ligne l = Derniere();
    EXPECT_EQ(l.utilisateur, QStringLiteral("marc")) << texte;
    // Only the end is compared, because a text that contains "demain" is planned and gets a header
    // line in front.
    EXPECT_TRUE(l.detail.endsWith(QString::fromUtf8(texte))) << texte;
  }
}

TEST_F(AjoutEvenementTest, EditeurOuvertDonneSonUtilisateurEtSaDatePerdContreUneHeure) {
  // The editor has to be loaded and shown, since its Utilisateur box is what supplies the owner
  // here.
  Temoin* editeur = Ecran(QStringLiteral("FormAction"));
  editeur->Boite("Utilisateur", QStringLiteral("julie"));
  // The date given as an argument keeps its day only: 16:00 is dropped and the row is stored at
  // midnight. Julie differs from the writer, so the header names Marc.
  AjouterEvenement(QStringLiteral("Préparer la salle"), 7, QStringLiteral("22/12/2026 16:00"));
  Ligne l = Derniere();
  EXPECT_EQ(l.utilisateur, QStringLiteral("julie"));
  EXPECT_EQ(l.date, QStringLiteral("2026-12-22 00:00:00"));
  EXPECT_TRUE(l.detail.startsWith(QStringLiteral("Le 17/12/2026, Marc vous écrit :\r\n")));

  // A date and an hour written in the text win over the argument: "demain 10h" gives the 18th, not
  // the 20th.
  AjouterEvenement(QStringLiteral("demain 10h"), 7, QStringLiteral("20/12/2026"));
  EXPECT_EQ(Derniere().date, QStringLiteral("2026-12-18 10:00:00"));
}

TEST_F(AjoutEvenementTest, SansLeDroitRienNEstEcrit) {
  // Rights are a list separated by semicolons; here the third one is 0, and creation is refused.
  Principale::Droits = QStringLiteral("1;1;0;1");
  AjouterEvenement(QStringLiteral("rappeler demain"), 7, QString());
  // A number of 0 comes from the default Ligne, so the table is still empty.
  EXPECT_EQ(Derniere().num, 0);
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Vous n'avez pas les droits suffisants pour effectuer cette action")});
  EXPECT_TRUE(AppelsProcessus().isEmpty());
}

// ------------------------------------------------------------------ the free slot

TEST_F(AjoutEvenementTest, ProchainCreneauLibre) {
  const QDate jeudi(2026, 12, 24);
  // With no event on that day, the search gives its first slot, nine o'clock.
  EXPECT_EQ(ProchainCreneauLibre(jeudi), QStringLiteral("09:00:00"));
  // An event at 09:15 does not take the 09:00 slot: a slot is taken by an event that starts
  // exactly on it.
  Evenement(QStringLiteral("2026-12-24 09:15:00"), QStringLiteral("2026-12-01 08:00:00"), QStringLiteral("paul"), QStringLiteral("a"));
  EXPECT_EQ(ProchainCreneauLibre(jeudi), QStringLiteral("09:00:00"));

  const QDate vendredi(2026, 12, 25);
  // With 09:00 and 09:30 taken, the next half hour, 10:00, is free, and the event at 11:00 plays
  // no part.
  for (const char* heure : {"09:00:00", "09:30:00", "11:00:00"})
    Evenement(QStringLiteral("2026-12-25 ") + QString::fromLatin1(heure), QStringLiteral("2026-12-01 08:00:00"),
              QStringLiteral("paul"), QStringLiteral("b"));
  // Earlier than the first slot and inserted last, this event shows that neither early hours nor
  // the order of the rows disturbs the search.
  Evenement(QStringLiteral("2026-12-25 08:30:00"), QStringLiteral("2026-12-01 08:00:00"), QStringLiteral("paul"), QStringLiteral("c"));
  EXPECT_EQ(ProchainCreneauLibre(vendredi), QStringLiteral("10:00:00"));

  // With this option on, a dated entry without an hour goes to the free slot, 10:00 on that
  // Friday. The next entry gives its own hour, 15h, and keeps it.
  Principale::Perso.DefinirCoche(QStringLiteral("UseGoogleAccount"), 1);
  AjouterEvenement(QStringLiteral("réunion vendredi 25/12/2026"), 7, QString());
  EXPECT_EQ(Derniere().date, QStringLiteral("2026-12-25 10:00:00"));
  AjouterEvenement(QStringLiteral("réunion vendredi 25/12/2026 15h"), 7, QString());
  EXPECT_EQ(Derniere().date, QStringLiteral("2026-12-25 15:00:00"));
}

// The quick entry's trigger acts on its own company only: the contact and
// the subject of a mail filed just before do not carry over to it.
TEST_F(AjoutEvenementTest, LeDeclenchementNeGardeRienDuPrecedent) {
  // Leaves a contact, 9, and a subject behind, so that anything carried over to the next trigger
  // would be visible.
  DeclencherProcessus(Declencheur::MailRecu, {5, 9, QStringLiteral("Devis d'été « urgent »")}, QStringLiteral("0"));
  AjouterEvenement(QStringLiteral("rappeler Zoé demain"), 7, QString());
  // Stops the test if the count differs, since last() must not be called on an empty list.
  ASSERT_EQ(AppelsProcessus().size(), 2);
  const AppelProcessus& saisie = AppelsProcessus().last();
  EXPECT_EQ(saisie.declencheur, static_cast<int>(Declencheur::SaisieRapide));
  EXPECT_EQ(saisie.numSoc, 7);
  // A quick entry has no contact, which the trigger receives as -1.
  EXPECT_EQ(saisie.numContact, -1);
  EXPECT_EQ(saisie.parametre, QString());
  EXPECT_EQ(saisie.texte, QStringLiteral("rappeler Zoé demain"));
}

// ------------------------------------------------------------------ the views that follow

TEST_F(AjoutEvenementTest, LesEtapesDansLOrdreEtUnSignalParEntree) {
  // Kept in a local variable because the created appointments are read from it after the entry.
  TemoinOutlook::Installe outlook;
  Principale::Perso.DefinirCoche(QStringLiteral("MAJOutlook"), 1);
  Principale::Perso.DefinirCoche(QStringLiteral("UseGoogleAccount"), 1);

  AjouterEvenement(QStringLiteral("Réunion tous les lundis 10h"), 7, QString());
  // The screens refresh themselves on the signal; the steps left here keep
  // their order.
  EXPECT_EQ(AppelsTemoins::Liste(), QStringList{QStringLiteral("DeclencherProcessus 6 7")});
  // Exported to the desktop calendar: its appointment, and the event's marker.
  ASSERT_EQ(outlook.Crees().size(), 1);
  EXPECT_TRUE(outlook.Crees().first().contains(QStringLiteral("Réunion tous les lundis 10h"))) << qPrintable(outlook.Crees().first());
  // The marker is stored in the event's own text, and writing it is a second update of the row.
  EXPECT_TRUE(Derniere().detail.contains(QStringLiteral("(OTL")));
  EXPECT_EQ(TemoinGoogle::RunsDemarres(), 1);
  // One signal for the entry, one for the marker its export wrote.
  EXPECT_EQ(signales, (QList<int>{7, 7}));
  ASSERT_EQ(AppelsProcessus().size(), 1);
  EXPECT_EQ(AppelsProcessus().first().texte, QStringLiteral("Réunion tous les lundis 10h"));

  // Clears the list of calls but not the count of Google runs or the signals, so those checks go
  // on from their earlier values.
  AppelsTemoins::Oublier();
  Principale::Perso.DefinirCoche(QStringLiteral("MAJOutlook"), 0);
  Principale::Perso.DefinirCoche(QStringLiteral("UseGoogleAccount"), 0);
  AjouterEvenement(QStringLiteral("point tout les mardis 9h"), 8, QString());
  EXPECT_EQ(AppelsTemoins::Liste(), QStringList{QStringLiteral("DeclencherProcessus 6 8")});
  // Still 1: with the option off, the second entry started no new run.
  EXPECT_EQ(TemoinGoogle::RunsDemarres(), 1);
  // Company 8 appears once, because without the export no marker is written after the entry.
  EXPECT_EQ(signales, (QList<int>{7, 7, 8}));

  // Nothing written, nothing told.
  Principale::Droits = QStringLiteral("1;1;0;1");
  // Without the right to create, the signal count stays at the three already received.
  AjouterEvenement(QStringLiteral("rappeler demain"), 8, QString());
  EXPECT_EQ(signales.size(), 3);
}

TEST_F(AjoutEvenementTest, FenetresFermeesNonRafraichies) {
  // These screens are known by name but never built, so a refresh that loaded one in order to call
  // it would be caught.
  for (const char* nom : {"FormProspect", "FormListeActions", "FormNewCal", "FormAffaires"})
    Ecran(QString::fromLatin1(nom), false);
  AjouterEvenement(QStringLiteral("rappeler demain 9h"), 7, QString());
  EXPECT_EQ(AppelsTemoins::Liste(), QStringList{QStringLiteral("DeclencherProcessus 6 7")});
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormListeActions")));
}

// A planned entry is announced; the event layer opens no screen itself (the
// main window shows the agenda: FenetrePrincipaleTest).
TEST_F(AjoutEvenementTest, UneEntreePlanifieeEstAnnonceeSansOuvrirDEcran) {
  Ecran(QStringLiteral("FormListeActions"), false);
  Temoin* principale = Ecran(QStringLiteral("Principale"));
  // At 15 twips per pixel, 1300 pixels make 19500 twips.
  principale->resize(1300, 600);  // 19500 twips
  Principale::EcranEnCours = QStringLiteral("1");
  QList<int> annonces;
  // The screen is given as the context object, so Qt drops the connection when it is destroyed.
  QObject::connect(&Notificateur::Instance(), &Notificateur::EvenementPlanifie, principale,
                   [&annonces](int numSoc) { annonces << numSoc; });
  // A note without a date is written but not planned, so this announcement must not follow; the
  // entry after it has a day and an hour, and is announced once.
  AjouterEvenement(QStringLiteral("note prise"), 7, QString());
  EXPECT_TRUE(annonces.isEmpty());
  AjouterEvenement(QStringLiteral("rappeler demain 9h"), 7, QString());
  EXPECT_EQ(annonces, QList<int>{7});
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormListeActions")));
}

TEST_F(AjoutEvenementTest, TacheSansDateRafraichitLaListeSansDateMemeAvecGoogle) {
  Ecran(QStringLiteral("FormListeActions"));
  // This text asks for something to be done but gives no date, so it becomes an undated task,
  // stored on 1 January 2030, while a plain note takes the current time.
  AjouterEvenement(QStringLiteral("Envoyer le devis"), 7, QString());
  Ligne l = Derniere();
  EXPECT_EQ(l.date, QStringLiteral("2030-01-01 00:00:00"));
  EXPECT_EQ(l.detail, QStringLiteral("Envoyer le devis"));  // not planned: no header
  EXPECT_EQ(AppelsTemoins::Liste(), QStringList{QStringLiteral("DeclencherProcessus 6 7")});
  EXPECT_EQ(signales, QList<int>{7});

  AppelsTemoins::Oublier();
  // With Google on, the undated task also goes through the free slot search. The first task lies
  // at midnight on that same day and does not take 09:00, so the second one gets it, and this time
  // a header is written.
  Principale::Perso.DefinirCoche(QStringLiteral("UseGoogleAccount"), 1);
  AjouterEvenement(QStringLiteral("Envoyer le devis"), 7, QString());
  l = Derniere();
  EXPECT_EQ(l.date, QStringLiteral("2030-01-01 09:00:00"));
  EXPECT_TRUE(l.detail.startsWith(QStringLiteral("Le 17/12/2026 vous avez écrit :")));
  EXPECT_EQ(signales, (QList<int>{7, 7}));
}

TEST_F(AjoutEvenementTest, EvenementCollectifAjouteAuMenu) {
  // The menu entry is built from the date without leading zeros, the hour if there is one, and the
  // kind of event: "5/1/2027 14:00 - Réunion".
  AjouterEvenement(QStringLiteral("Réunion commerciale le 05/01/2027 à 14h"), 7, QString());
  const qint64 premier = Derniere().num;
  EXPECT_EQ(Principale::MenuEvenementCollectif, QStringList{QStringLiteral("5/1/2027 14:00 - Réunion")});
  // Each number is added with a blank in front, so the list starts with one.
  EXPECT_EQ(Principale::Collectifs, u' ' + QString::number(premier));

  // Three entries are set in the menu and in the numbers alike, because an entry and its event are
  // matched by position. The new one must be fourth in both.
  Principale::MenuEvenementCollectif = {QStringLiteral("05/01 - Réunion"), QStringLiteral("06/01 - Formation"),
                                        QStringLiteral("07/01 - Evènement")};
  Principale::Collectifs = QStringLiteral(" 1 2 3");
  AjouterEvenement(QStringLiteral("Formation le 08/01/2027"), 7, QString());
  ASSERT_EQ(Principale::MenuEvenementCollectif.size(), 4);
  EXPECT_EQ(Principale::MenuEvenementCollectif.at(3), QStringLiteral("8/1/2027 - Formation"));
  // Empty parts are skipped because the leading blank would otherwise give one and shift the
  // positions by one.
  EXPECT_EQ(Principale::Collectifs.split(u' ', Qt::SkipEmptyParts).at(3), QString::number(Derniere().num));
}

// ------------------------------------------------------------------ deleting and completing

class SuppressionTest : public AjoutEvenementTest {
 protected:
  // Counts the rows of the whole table, whatever their company or user.
  int Nombre() { return base->Valeur(QStringLiteral("SELECT count(*) FROM Evenements")).valeur.toInt(); }
};

TEST_F(SuppressionTest, EvenementInvalideEtAnnulation) {
  const qint64 num = Evenement(QStringLiteral("2026-12-21 10:00:00"), QStringLiteral("2026-12-10 09:00:00"), QStringLiteral("marc"),
                               QStringLiteral("Rappeler"));
  // Number 0 is refused with a plain message, style 0, before a confirmation is asked, so no reply
  // needs to be prepared for it.
  EXPECT_FALSE(SupprimerEvenement(0, 7, QString(), QString()));
  EXPECT_EQ(reponses->Questions().size(), 1);
  EXPECT_EQ(reponses->Questions().first().style, 0);
  // The reply is set before the call, because SupprimerEvenement asks its question and reads the
  // answer before it returns.
  reponses->Prevoir(Reponse::Annuler);
  EXPECT_FALSE(SupprimerEvenement(int(num), 7, QString(), QString()));
  EXPECT_EQ(reponses->Textes(), (QStringList{QStringLiteral("Cet évènement n'est pas valide, il ne peut être supprimé"),
                                             QStringLiteral("Confirmez-vous la suppression de cet évènement ?")}));
  // Style 1 marks the question that can be cancelled, unlike the message above.
  EXPECT_EQ(reponses->Questions().last().style, 1);
  EXPECT_EQ(Nombre(), 1);
  EXPECT_TRUE(AppelsTemoins::Liste().isEmpty());
}

TEST_F(SuppressionTest, SuppressionEtVuesQuiSuivent) {
  // The editor is opened so that the test can check that the deletion hides it.
  Ecran(QStringLiteral("FormAction"));
  Principale::Perso.DefinirCoche(QStringLiteral("MAJOutlook"), 1);
  const qint64 num = Evenement(QStringLiteral("2026-12-21 10:00:00"), QStringLiteral("2026-12-10 09:00:00"), QStringLiteral("marc"),
                               QStringLiteral("Rappeler"));
  // Gives the event a Google link; without one there would be nothing to leave waiting after the
  // deletion.
  TemoinGoogle::LierEvenement(*base, num);
  TemoinOutlook::Installe outlook;
  const QString rendezVous = outlook.Rendezvous();
  // The appointment's marker has to be in the event's text, since that is what ties the two
  // together. Plain SQL is used so that no signal is sent yet.
  ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Evenements SET Detail = ? WHERE Num = ?"),
                             {QString(QStringLiteral("Rappeler\r\n") + TemoinOutlook::Installe::Marque(rendezVous)), num}));
  reponses->Prevoir(Reponse::Ok);
  EXPECT_TRUE(SupprimerEvenement(int(num), 7, QStringLiteral("21/12/2026 10:00"), QStringLiteral("Rappeler")));
  EXPECT_EQ(Nombre(), 0);
  EXPECT_FALSE(Fenetres::Instance(QStringLiteral("FormAction"))->isVisible());
  const QString n = QString::number(num);
  EXPECT_FALSE(outlook.Existe(rendezVous));  // its desktop appointment went first
  // Its Google copy was asked to go: no server answers, the link waits.
  EXPECT_TRUE(TemoinGoogle::LienEnAttente(*base, num));
  // The follow-up, the agenda, the calendar and the tree's marks learn of it
  // from the notifier.
  EXPECT_EQ(signales, QList<int>{7});

  // A refused question deletes nothing and tells nothing.
  const qint64 autre = Evenement(QStringLiteral("2026-12-21 10:00:00"), QStringLiteral("2026-12-10 09:00:00"), QStringLiteral("marc"),
                                 QStringLiteral("Rappeler"), 9);
  reponses->Prevoir(Reponse::Annuler);
  EXPECT_FALSE(SupprimerEvenement(int(autre), 9, QString(), QString()));
  EXPECT_EQ(signales, QList<int>{7});
  reponses->Prevoir(Reponse::Ok);
  EXPECT_TRUE(SupprimerEvenement(int(autre), 9, QString(), QString()));
  // The signal carries the company of the deleted event, 9 this time, and the refused attempt
  // before it added none.
  EXPECT_EQ(signales, (QList<int>{7, 9}));
}

TEST_F(SuppressionTest, ModeSynchroniseEtEchec) {
  // In this mode a deletion keeps the row: the user becomes DELETED and DtMAJ takes the current
  // time.
  Principale::Public.DefinirCoche(QStringLiteral("ModeSynchro"), 1);
  const qint64 num = Evenement(QStringLiteral("2026-12-21 10:00:00"), QStringLiteral("2026-12-10 09:00:00"), QStringLiteral("marc"),
                               QStringLiteral("Rappeler"));
  reponses->Prevoir(Reponse::Ok);
  EXPECT_TRUE(SupprimerEvenement(int(num), 7, QString(), QString()));
  EXPECT_EQ(Derniere().utilisateur, QStringLiteral("DELETED"));
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT DtMAJ FROM Evenements")).valeur.toString(), QStringLiteral("2026-12-17 10:07:23"));

  ASSERT_TRUE(base->Executer(QStringLiteral("ALTER TABLE Evenements RENAME TO EvenementsMis")));
  reponses->Prevoir(Reponse::Ok);
  EXPECT_FALSE(SupprimerEvenement(int(num), 7, QString(), QString()));
  EXPECT_EQ(reponses->Textes().last(), QStringLiteral("Problème lors de la mise à jour."));
  // No reply is prepared here, as completing a task asks for no confirmation; the failure gives
  // false and the same message as the deletion.
  EXPECT_FALSE(MarquerRealise(int(num), 7, QString(), QString()));
  EXPECT_EQ(reponses->Textes().last(), QStringLiteral("Problème lors de la mise à jour."));
}

TEST_F(SuppressionTest, LesRecurrencesSuiventLaSuppression) {
  // The cache file serves as the witness: it is removed before each deletion, so finding it
  // afterwards means that the recurring events were rebuilt.
  const QString cache = Evenements::FichierCacheRecurrents(QStringLiteral("marc"));
  struct Cas {
    const char* texte;
    bool reconstruit;
  };
  // A weekday alone is not a recurrence, while "tous les", the spelling "tout les" and "chaque"
  // are, and "chaquE" shows that case does not count.
  const Cas cas[] = {
      {"appel tous les lundis", true}, {"point tout les mardis", true}, {"Chaque jeudi, réunion", true},
      {"appel du lundi", false},       {"chaquE", true},
  };
  for (const Cas& c : cas) {
    // The list is filled again on each turn, because a rebuild may change it and an empty list
    // would stop the next one.
    Principale::Recurrents = {QStringLiteral("1,7,marc,21/12/2026,2,10/12/2026,31/12/2030,X  ")};
    QFile::remove(cache);
    const qint64 num = Evenement(QStringLiteral("2026-12-21 10:00:00"), QStringLiteral("2026-12-10 09:00:00"),
                                 QStringLiteral("marc"), QString::fromUtf8(c.texte));
    reponses->Prevoir(Reponse::Ok);
    EXPECT_TRUE(SupprimerEvenement(int(num), 7, QString(), QString::fromUtf8(c.texte)));
    EXPECT_EQ(QFile::exists(cache), c.reconstruit) << c.texte;
  }
  // An empty list is not rebuilt.
  Principale::Recurrents.clear();
  // The last case above left a file behind, which would make the final check fail.
  QFile::remove(cache);
  const qint64 num = Evenement(QStringLiteral("2026-12-21 10:00:00"), QStringLiteral("2026-12-10 09:00:00"), QStringLiteral("marc"),
                               QStringLiteral("appel tous les lundis"));
  reponses->Prevoir(Reponse::Ok);
  EXPECT_TRUE(SupprimerEvenement(int(num), 7, QString(), QStringLiteral("appel tous les lundis")));
  EXPECT_FALSE(QFile::exists(cache));
}

TEST_F(SuppressionTest, RealiserAjouteUneLigneAChaqueFois) {
  // The stored date, 1 January 2030, is the one that marks a task without a date.
  const qint64 tache = Evenement(QStringLiteral("2030-01-01 00:00:00"), QStringLiteral("2026-12-10 09:00:00"), QStringLiteral("marc"),
                                 QStringLiteral("Devis"));
  // The day passed in marks the task as undated, even with an hour after it, so completion also
  // moves the event to the current time. The second call passes today's date and just adds its
  // line.
  EXPECT_TRUE(MarquerRealise(int(tache), 7, QStringLiteral("01/01/2030 14:00"), QString()));
  EXPECT_TRUE(MarquerRealise(int(tache), 7, QStringLiteral("17/12/2026"), QString()));
  const Ligne l = Derniere();
  // Completing twice is not refused: the same line is added again below the first.
  EXPECT_EQ(l.detail, QStringLiteral("Devis\r\nTâche exécutée le 17/12/2026 par marc\r\nTâche exécutée le 17/12/2026 par marc"));
  EXPECT_EQ(l.date, QStringLiteral("2026-12-17 10:07:23"));
  // Completing a task starts no process trigger, unlike creating an event.
  EXPECT_TRUE(AppelsTemoins::Liste().isEmpty());
  // One signal per write: the undated task gets its line and its date, then
  // one more line (the views refresh once per command all the same).
  EXPECT_EQ(signales, (QList<int>{7, 7, 7}));
}

}  // namespace

#include "TestAjoutEvenement.moc"
