// The filing of received mail: what each stored message leaves in Messages,
// in the journal, in contacts and companies, in the company tree's marks and
// in the queued triggers, on a real database file.

#include "BaseTest.h"
#include "TemoinProcessus.h"
#include "CourrielTest.h"
#include "TemoinBasDePage.h"
#include "core/BaseDonnees.h"
#include "core/Chemins.h"
#include "core/DeclenchementProcessus.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Notificateur.h"
#include "core/Principale.h"
#include "mail/ClasseurCourrier.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The clock is fixed here, which lets the tests compare DtMAJ to the second and decide exactly
// what counts as recent.
const QDateTime kMaintenant(QDate(2026, 3, 11), QTime(12, 0));
const QString kHier = QStringLiteral("2026-03-10 09:30:15");

// Stands for the companies screen, whose tree marks the filed companies.
class TemoinProspect : public QWidget {
  Q_OBJECT
 public:
  QList<int> alertes;
 public Q_SLOTS:
  // Q_OBJECT in a source file needs the .moc include at the end of that file; without it the class
  // would not link.
  void AjoutAlerte(int num) { alertes << num; }
};

// The defaults describe an ordinary mail from a person at acme.fr, received the day before the
// fixed clock; each test changes just the fields it is about.
struct Courrier {
  QString nom = QStringLiteral("Paul Martin");
  QString email = QStringLiteral("paul@acme.fr");
  QString type;
  QString sujet = QStringLiteral("Devis");
  QString contenu = QStringLiteral("Bonjour");
  QString dateHeure = kHier;
  QString ip;
};

class ClasseurTest : public BaseTest {
 public:
  void SetUp() override {
    BaseTest::SetUp();
    Horloge::Fixer(kMaintenant);
    QDir().mkpath(Chemins::DossierEmails());
    Fenetres::Enregistrer(QStringLiteral("FormProspect"), [] { return new TemoinProspect; });
    Fenetres::Enregistrer(QStringLiteral("FormBasDePage"), [] { return new TemoinBasDePage; });
    // The cast is valid because the factory registered just above creates this very type; the name
    // given to both calls must stay the same.
    prospect = static_cast<TemoinProspect*>(Fenetres::Charger(QStringLiteral("FormProspect")));
    bas = static_cast<TemoinBasDePage*>(Fenetres::Charger(QStringLiteral("FormBasDePage")));
    // Recorded trigger calls are dropped both before and after a test, so AppelsProcessus() lists
    // the calls of the current test alone.
    OublierAppelsProcessus();
  }
  void TearDown() override {
    OublierAppelsProcessus();
    BaseTest::TearDown();
  }

  // The kind of the setting decides where the value goes: text is stored as it is, anything else
  // through toInt(), so a value that is no number becomes 0. An unknown name fails the assertion,
  // which leaves this helper but not the test.
  static void Regler(const char* nom, const QString& valeur) {
    ChampParametre* champ = Principale::Champ(QLatin1String(nom));
    ASSERT_TRUE(champ) << nom;
    if (champ->genre == GenreChamp::Texte)
      champ->texte = valeur;
    else
      champ->coche = valeur.toInt();
  }

  // The connection is fetched again at each call, because a filing run ends with none open, as the
  // BaseEnCours() checks show. The key of the new row is returned for later comparisons.
  qint64 Inserer(const QString& sql, const QVariantList& valeurs) {
    base = OuvrirBase();
    EXPECT_TRUE(base->Executer(sql, valeurs)) << qPrintable(sql);
    return base->DernierNum();
  }
  qint64 Societe(const QString& nom) {
    return Inserer(QStringLiteral("INSERT INTO Societes (RaisonSociale) VALUES (?)"), {nom});
  }
  qint64 Contact(qint64 numSoc, const QString& nom, const QString& email, const QString& telephone = {}) {
    return Inserer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Email, Telephone) VALUES (?, ?, ?, ?)"),
                   {numSoc, nom, email, telephone});
  }
  // MajBase starts at 0, the state the filing looks for. A row goes from 0 to -1 once handled, so
  // a test can add a message and file again without the earlier ones being taken twice.
  qint64 Message(const Courrier& c) {
    return Inserer(QStringLiteral("INSERT INTO Messages (nomExpediteur, EmailExpediteur, Type, Sujet, Contenu, "
                                  "DateHeure, IP, MajBase) VALUES (?, ?, ?, ?, ?, ?, ?, 0)"),
                   {c.nom, c.email, c.type, c.sujet, c.contenu, c.dateHeure, c.ip});
  }
  QVariant Valeur(const QString& sql, const QVariantList& valeurs = {}) {
    base = OuvrirBase();
    return base->Valeur(sql, valeurs).valeur;
  }
  // A table name cannot be a bound value in SQL, so it is put into the text; the callers pass
  // literals.
  int Nombre(const char* table) { return Valeur(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt(); }
  // NULL and an empty text both come back as an empty string, so a test that expects "" accepts
  // either.
  QString ChampMessage(qint64 num, const char* colonne) {
    return Valeur(QStringLiteral("SELECT %1 FROM Messages WHERE Num = ?").arg(QLatin1String(colonne)), {num}).toString();
  }
  // This empties the tables but leaves the settings, which a caller with several cases has to put
  // back itself.
  void Vider() {
    base = OuvrirBase();
    for (const char* table : {"Societes", "Contacts", "Evenements", "Messages"})
      ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))));
  }
  // Each run uses a new object, so nothing is carried from one run to the next except through the
  // database and the settings.
  static void Classer() { ClasseurCourrier().MAJbaseCourrier(); }
  // A call notice of the answering service, a known source: a number alone.
  static void AvisDAppel(Courrier& c) {
    // Two settings work together here: the address of the source and the flag that has its mails
    // analysed.
    Regler("EmailConnu1", QStringLiteral("standard@repondeur.fr"));
    Regler("Anal1", QStringLiteral("1"));
    c.email = QStringLiteral("standard@repondeur.fr");
    c.contenu = QStringLiteral("\r\nTél. 01 23 45 67 89\r\n");
  }

  // Both windows are obtained from Fenetres, and the tests just read what they recorded.
  TemoinProspect* prospect = nullptr;
  TemoinBasDePage* bas = nullptr;
};

}  // namespace

// One row per outcome of the filing; the expected company is what the
// preparation returns (kNouvelle: the company the filing creates).
TEST_F(ClasseurTest, UnResultatParIssue) {
  // The key of a company created by the filing is not known beforehand, so this mark holds its
  // place until after the run. It must differ from real keys and from -1 and 0, which are expected
  // results in their own right.
  constexpr qint64 kNouvelle = -99;
  struct Cas {
    const char* nom;
    // Fills the tables, adapts the mail and returns the NumSoc the message should end with: a
    // company's key, -1 when no company is kept, or 0 for a call from an unknown number.
    std::function<qint64(ClasseurTest&, Courrier&)> preparer;
    const char* resultat;
    // The three counts are rows added by the run, not totals.
    int entrees;
    int contacts;
    int societes;
  };
  const Cas cas[] = {
      {"retour en erreur",
       [](ClasseurTest& t, Courrier& c) {
         // The failed address does belong to a contact, yet the message itself keeps no company: a
         // bounce marks contacts and is not linked to one.
         t.Contact(t.Societe(QStringLiteral("ACME")), QStringLiteral("Martin"), QStringLiteral("paul@acme.fr"));
         c.type = QStringLiteral("A/R");
         c.email = QStringLiteral("mailer-daemon@relais.fr");
         c.contenu = QStringLiteral("The message could not be delivered to paul@acme.fr");
         return -1;
       },
       "Mail invalide", 0, 0, 0},
      {"accusé de lecture",
       [](ClasseurTest& t, Courrier& c) {
         // The same contact and the same type as the bounce, but the text says the mail was read,
         // so the result stays empty instead of "Mail invalide".
         t.Contact(t.Societe(QStringLiteral("ACME")), QStringLiteral("Martin"), QStringLiteral("paul@acme.fr"));
         c.type = QStringLiteral("A/R");
         c.contenu = QStringLiteral("Lu le 10/03/2026");
         return -1;
       },
       "", 0, 0, 0},
      {"appel d'un numéro connu",
       [](ClasseurTest& t, Courrier& c) {
         // Two companies share the number. The call is entered once, under 12, and the keys are
         // set by hand so that the expected company does not depend on automatic numbering.
         for (int num : {12, 112}) {
           t.Inserer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (?, 'S')"), {num});
           t.Contact(num, QStringLiteral("X"), QString(), QStringLiteral("01 23 45 67 89"));
         }
         AvisDAppel(c);
         return 12;
       },
       "Ajout evt. ,1,", 1, 0, 0},
      {"appel d'un numéro inconnu",
       [](ClasseurTest&, Courrier& c) {
         // No contact has this number. The message gets 0 and a text asking the user to qualify
         // the caller, and no journal entry is written.
         AvisDAppel(c);
         return 0;
       },
       "No inconnu, cliquer pour qualifier", 0, 0, 0},
      {"expéditeur connu",
       [](ClasseurTest& t, Courrier&) {
         const qint64 acme = t.Societe(QStringLiteral("ACME"));
         // The stored address differs from the mail's in case alone, and the sender must still be
         // recognised.
         t.Contact(acme, QStringLiteral("Martin"), QStringLiteral("Paul@ACME.fr"));
         return acme;
       },
       "Ajout evt. ACME", 1, 0, 0},
      {"entrée retenue par le contrôle des doublons",
       [](ClasseurTest& t, Courrier&) {
         const qint64 acme = t.Societe(QStringLiteral("ACME"));
         t.Contact(acme, QStringLiteral("Martin"), QStringLiteral("paul@acme.fr"));
         // An entry by 'System' already stands in ACME's journal on the day of the mail. It holds
         // back the new one, and the message ends with -1 although its sender is known.
         t.Inserer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, Utilisateur) VALUES (?, ?, 'System')"),
                   {acme, QStringLiteral("2026-03-10 00:00:00")});
         return -1;
       },
       "", 0, 0, 0},
      {"contact ajouté à la société du domaine",
       [](ClasseurTest& t, Courrier& c) {
         // No contact is stored, but the domain "acme" equals the company's name: the run adds a
         // contact and then an entry, hence the counts 1, 1 and 0.
         c.email = QStringLiteral("jdupont@acme.fr");
         return t.Societe(QStringLiteral("ACME"));
       },
       "Ajout contact J. Dupont dans la société ACME", 1, 1, 0},
      {"prospect créé",
       [](ClasseurTest&, Courrier& c) {
         // With creation switched on, an unknown sender at a company's domain yields a company
         // named after the domain, its contact and the journal entry.
         Regler("CreactionProspect", QStringLiteral("1"));
         c.nom = QStringLiteral("Jean Dupont");
         c.email = QStringLiteral("contact@dupont.fr");
         return kNouvelle;
       },
       "Creation DUPONT", 1, 1, 1},
      {"rien de classé",
       [](ClasseurTest&, Courrier& c) {
         // A personal mail domain names no company, and creation is off, so the mail is marked
         // filed and nothing else changes.
         c.nom = QStringLiteral("Jean Martin");
         c.email = QStringLiteral("jean.martin@gmail.com");
         return -1;
       },
       "", 0, 0, 0},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    Vider();
    // Some preparations change these settings and Vider() leaves them alone; without the reset, a
    // later row would run under the rules of an earlier one.
    Regler("EmailConnu1", QString());
    Regler("Anal1", QStringLiteral("0"));
    Regler("CreactionProspect", QStringLiteral("0"));
    prospect->alertes.clear();
    Courrier courrier;
    // The preparation runs before the message is stored, because it may still change the mail.
    qint64 attendu = k.preparer(*this, courrier);
    const qint64 num = Message(courrier);
    // Counted after the preparation, so that its own rows do not enter the differences checked
    // below.
    const int entrees = Nombre("Evenements"), contacts = Nombre("Contacts"), societes = Nombre("Societes");
    Classer();
    // The tables were emptied before this row, so the highest key is that of the company just
    // created.
    if (attendu == kNouvelle) attendu = Valeur(QStringLiteral("SELECT max(Num) FROM Societes")).toLongLong();
    EXPECT_EQ(ChampMessage(num, "ResultatMAJ"), QString::fromUtf8(k.resultat));
    EXPECT_EQ(ChampMessage(num, "NumSoc").toLongLong(), attendu);
    // Every outcome ends with the message marked filed and dated, including those that file
    // nothing; otherwise each run would take it up again.
    EXPECT_EQ(ChampMessage(num, "MajBase"), QStringLiteral("-1"));
    EXPECT_EQ(ChampMessage(num, "DtMAJ"), QStringLiteral("2026-03-11 12:00:00"));
    // One alert per message is expected, even when the value sent is -1 or 0.
    EXPECT_EQ(prospect->alertes, QList<int>{int(attendu)});
    EXPECT_EQ(Nombre("Evenements") - entrees, k.entrees);
    EXPECT_EQ(Nombre("Contacts") - contacts, k.contacts);
    EXPECT_EQ(Nombre("Societes") - societes, k.societes);
    if (k.entrees == 1)
      EXPECT_EQ(Valeur(QStringLiteral("SELECT NumSoc FROM Evenements ORDER BY Num DESC LIMIT 1")).toLongLong(), attendu);
  }
}

TEST_F(ClasseurTest, UnRetourMarqueLesContactsDeLAdresseTrouvee) {
  const qint64 acme = Societe(QStringLiteral("ACME"));
  const qint64 paul = Contact(acme, QStringLiteral("Martin"), QStringLiteral("PAUL@acme.fr"));
  const qint64 autre = Contact(acme, QStringLiteral("Durand"), QStringLiteral("durand@acme.fr"));
  Courrier retour;
  retour.type = QStringLiteral("A/R");
  retour.email = QStringLiteral("postmaster@relais.fr");
  retour.contenu = QStringLiteral("Delivery to paul@acme.fr: permanent error");
  const qint64 premier = Message(retour);
  // This bounce names no address at all. It gets the same result as the first but touches no
  // contact, which the single remark expected below confirms.
  retour.contenu = QStringLiteral("mailbox unavailable, no address here");
  const qint64 second = Message(retour);
  Classer();
  // Lignes() joins the columns with "|". Paul is found although stored in capitals, while his
  // colleague at the same domain keeps an empty remark and no update date.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Num, Remarques, DtMAJ FROM Contacts ORDER BY Num")),
            (QStringList{QStringLiteral("%1| Email incorrect. |2026-03-11 12:00:00").arg(paul),
                         QStringLiteral("%1||").arg(autre)}));
  EXPECT_EQ(ChampMessage(premier, "ResultatMAJ"), QStringLiteral("Mail invalide"));
  EXPECT_EQ(ChampMessage(second, "ResultatMAJ"), QStringLiteral("Mail invalide"));
}

TEST_F(ClasseurTest, LeJournalGardeLaMiseEnPageExacte) {
  MessageAClasser m;
  m.nomExpediteur = QStringLiteral("Jean Dupont");
  m.emailExpediteur = QStringLiteral("jean@acme.fr");
  m.sujet = QStringLiteral("Devis");
  m.contenu = QStringLiteral("Bonjour");
  // The expected layout is written out in full, down to the blank before the underscores, since
  // the journal stores this text as it is.
  const QString corps = QStringLiteral("\r\nSujet : Devis\r\n ______________________________________\r\nBonjour");
  EXPECT_EQ(CreateurProspects::DetailReception(m), QStringLiteral("Réception E-mail de : Jean Dupont<jean@acme.fr>") + corps);
  EXPECT_EQ(CreateurProspects::DetailCreation(m), QStringLiteral("Creation auto par E-mail de : Jean Dupont<jean@acme.fr>") + corps);
  // When the name is just the address again, it is written once, without the part between angle
  // brackets.
  m.nomExpediteur = QStringLiteral("jean@acme.fr");
  EXPECT_EQ(CreateurProspects::DetailCreation(m), QStringLiteral("Creation auto par E-mail de : jean@acme.fr") + corps);

  // The entry of a filed mail, as stored.
  const qint64 acme = Societe(QStringLiteral("ACME"));
  Contact(acme, QStringLiteral("Dupont"), QStringLiteral("jean@acme.fr"));
  Courrier c;
  c.nom = QStringLiteral("Jean Dupont");
  c.email = QStringLiteral("jean@acme.fr");
  Message(c);
  Classer();
  // The key is filled in first, then the date, used twice as %2, and the text together. Passing
  // these two in one call keeps a "%" inside the text from being taken for a place marker.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail, DtMAJ FROM Evenements")),
            QStringList{QStringLiteral("%1|%2|%2|Systeme|%3|2026-03-11 12:00:00")
                            .arg(acme)
                            .arg(kHier, QStringLiteral("Réception E-mail de : Jean Dupont<jean@acme.fr>") + corps)});
}

TEST_F(ClasseurTest, NomsDesContactsTiresDeLAdresse) {
  // The rows show the rule: a dot separates first name and name, and a first letter followed by a
  // consonant or a digit is taken for an initial. So "jdupont" gives "J. Dupont" and "123" gives
  // "1. 23", while "contact" stays whole.
  const struct {
    const char* adresse;
    const char* nom;
  } cas[] = {{"jdupont@acme.fr", "J. Dupont"},  {"jean.dupont@acme.fr", "Jean Dupont"},
             {"contact@acme.fr", "Contact"},    {"sd@acme.fr", "S. D"},
             {"stephane.martin@acme.fr", "S. Tephane Martin"}, {"scott@acme.fr", "S. Cott"},
             {"123@acme.fr", "1. 23"},          {"", ""}};
  for (const auto& c : cas)
    EXPECT_EQ(CreateurProspects::NomDepuisAdresse(QLatin1String(c.adresse)), QLatin1String(c.nom)) << c.adresse;
}

TEST_F(ClasseurTest, ContactsAjoutesALaSocieteDuNom) {
  const qint64 acme = Societe(QStringLiteral("Acme"));
  const struct {
    const char* adresse;
    const char* prenom;
    const char* nom;
    const char* resultat;
  } cas[] = {
      {"jdupont@acme.fr", "J.", "Dupont", "Ajout contact J. Dupont dans la société Acme"},
      {"jean.dupont@acme.fr", "Jean", "Dupont", "Ajout contact Jean Dupont dans la société Acme"},
      {"contact@acme.fr", "", "Contact", "Ajout contact Contact dans la société Acme"},
      {"sd@acme.fr", "S.", "D", "Ajout contact S. D dans la société Acme"},
      // The rule as written misreads this first name: kept and pinned.
      {"stephane.martin@acme.fr", "S.", "Tephane Martin", "Ajout contact S. Tephane Martin dans la société Acme"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.adresse);
    // The contact added by the previous row shares the domain acme.fr and could lead the next mail
    // to the company by another way than its name. The earlier messages may stay, being marked
    // filed.
    ASSERT_TRUE(OuvrirBase()->Executer(QStringLiteral("DELETE FROM Contacts")));
    Courrier courrier;
    courrier.email = QLatin1String(c.adresse);
    const qint64 num = Message(courrier);
    Classer();
    EXPECT_EQ(ChampMessage(num, "ResultatMAJ"), QString::fromUtf8(c.resultat));
    // First name and name are stored in separate columns, so "S. Tephane Martin" splits after the
    // initial. Telephone and Remarques stay empty for a mail that gives neither.
    EXPECT_EQ(Lignes(QStringLiteral("SELECT NumSoc, Prenom, Nom, Email, Telephone, Remarques FROM Contacts")),
              QStringList{QStringLiteral("%1|%2|%3|%4||").arg(acme).arg(QLatin1String(c.prenom), QLatin1String(c.nom),
                                                                       QLatin1String(c.adresse))});
  }
}

TEST_F(ClasseurTest, UnContactDuDomaineRejointSaSociete) {
  const qint64 acme = Societe(QStringLiteral("ACME"));
  Contact(acme, QStringLiteral("Martin"), QStringLiteral("paul@acme.fr"));
  // "%" and "_" of the address are letters, not wildcards.
  Contact(Societe(QStringLiteral("AUTRE")), QStringLiteral("Joker"), QStringLiteral("x@acm%.fr"));
  Courrier c;
  c.nom = QStringLiteral("Jean Dupont");
  c.email = QStringLiteral("Jean.Dupont@ACME.fr");
  // The signature, with name, function and telephone, follows the greeting as it would in a real
  // mail.
  c.contenu = QStringLiteral("Bonjour\r\nJean Dupont\r\nDirecteur commercial\r\nTél. 01 40 50 60 70");
  const qint64 num = Message(c);
  Classer();
  EXPECT_EQ(ChampMessage(num, "ResultatMAJ"), QStringLiteral("Ajout evt. ACME"));
  EXPECT_EQ(ChampMessage(num, "NumSoc").toLongLong(), acme);
  // The result text speaks of an entry alone, yet the sender has also become a contact of the
  // company, once.
  EXPECT_EQ(Valeur(QStringLiteral("SELECT count(*) FROM Contacts WHERE NumSoc = ? AND Email = 'jean.dupont@acme.fr'"), {acme}).toInt(), 1);
  EXPECT_EQ(Nombre("Societes"), 2);
  EXPECT_EQ(Nombre("Evenements"), 1);

  Courrier joker;
  // Read as a pattern, "acm_.fr" would match the stored "acm%.fr", since "_" stands for any one
  // character in LIKE. The mail must not land at AUTRE for that reason.
  joker.email = QStringLiteral("y@acm_.fr");
  const qint64 sansDomaine = Message(joker);
  Classer();
  EXPECT_NE(ChampMessage(sansDomaine, "ResultatMAJ"), QStringLiteral("Ajout evt. AUTRE"));
}

TEST_F(ClasseurTest, ProspectsCreesDepuisLeCourrier) {
  Regler("CreactionProspect", QStringLiteral("1"));
  // The rows derive the company from the address: its name from the domain, with the hyphen as a
  // blank, and its country from the ending. ".fr" gives France and ".de" Allemagne, but ".FR"
  // gives none although the web site is put in lower case; ".org" gives the status ASSO. A
  // no-reply sender creates nothing, and a personal mail domain gives "PARTICULIER" and the
  // person's name.
  const struct {
    const char* cas;
    const char* nom;
    const char* email;
    const char* ip;
    const char* raisonSociale;  // nullptr: no company
    const char* pays;
    const char* statut;
    const char* siteWeb;
  } cas[] = {
      {"domaine français", "Jean Dupont", "contact@dupont.fr", "", "DUPONT", "France", "", "www.dupont.fr"},
      {"domaine en capitales", "Jean Dupont", "contact@durand.FR", "", "DURAND", "", "", "www.durand.fr"},
      {"association", "Paul", "contact@amis-sas.org", "", "AMIS SAS", "", "ASSO", "www.amis-sas.org"},
      {"uidl long", "Marc Petit", "marc@petit.de", "0123456789abcdef0123456789abcdef", "PETIT", "Allemagne", "",
       "www.petit.de"},
      {"sans réponse", "Robot", "NoReply@service.fr", "", nullptr, "", "", ""},
      {"particulier", "Jean Martin", "jm@gmail.com", "", "PARTICULIER JEAN MARTIN", "", "", ""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cas);
    Vider();
    Courrier courrier;
    courrier.nom = QString::fromUtf8(c.nom);
    courrier.email = QLatin1String(c.email);
    courrier.ip = QLatin1String(c.ip);
    const qint64 num = Message(courrier);
    Classer();
    // A null name means that no company is expected; the result must then be empty too, and the
    // remaining checks have no row to read.
    if (!c.raisonSociale) {
      EXPECT_EQ(Nombre("Societes"), 0);
      EXPECT_EQ(ChampMessage(num, "ResultatMAJ"), QString());
      continue;
    }
    // The IP column keeps 17 characters: the 32 of the long value end at "0123456789abcdef0". The
    // creation date carries no time, unlike DtMAJ, hence midnight although the clock stands at
    // noon.
    EXPECT_EQ(Lignes(QStringLiteral("SELECT RaisonSociale, Pays, StatutJuridique, SiteWeb, IP, Categorie, DateCreation, "
                                    "Effectif, CA FROM Societes")),
              QStringList{QStringLiteral("%1|%2|%3|%4|%5|PROSPECTS AUTO|2026-03-11 00:00:00|0|0")
                              .arg(QLatin1String(c.raisonSociale), QLatin1String(c.pays), QLatin1String(c.statut),
                                   QLatin1String(c.siteWeb), QLatin1String(c.ip).left(17))});
    EXPECT_EQ(ChampMessage(num, "ResultatMAJ"), QStringLiteral("Creation ") + QLatin1String(c.raisonSociale));
    // The contact keeps the address as the mail wrote it, ".FR" included.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT Email FROM Contacts")).toString(), QLatin1String(c.email));
  }
}

// A prospect made from a mail is announced to the views (the company tree
// lists it at once), once it is in the file: at the notice, another
// connection reads it.
TEST_F(ClasseurTest, UnProspectCreeEstAnnonceUneFoisEnregistre) {
  Regler("CreactionProspect", QStringLiteral("1"));
  QList<int> annonces;
  QStringList lues;
  const QMetaObject::Connection lien =
      QObject::connect(&Notificateur::Instance(), &Notificateur::SocieteModifiee, [&](int numSoc) {
        annonces << numSoc;
        // A second connection sees committed rows alone. If the notice were sent inside the
        // transaction, this look-up would find no name and the last check would fail.
        if (const std::shared_ptr<Base> autre = Base::Ouvrir(base->Fichier(), ModeOuverture::LectureSeule))
          lues << autre->Valeur(QStringLiteral("SELECT RaisonSociale FROM Societes WHERE Num = ?"), {numSoc}).valeur.toString();
      });
  Courrier courrier;
  courrier.nom = QStringLiteral("Jean Dupont");
  courrier.email = QStringLiteral("contact@dupont.fr");
  Message(courrier);
  Classer();
  QObject::disconnect(lien);
  const qint64 cree = Valeur(QStringLiteral("SELECT Num FROM Societes")).toLongLong();
  ASSERT_GT(cree, 0);
  // The key just has to be among the notices; how many are sent is not fixed here.
  EXPECT_TRUE(annonces.contains(int(cree)));
  EXPECT_TRUE(lues.contains(QStringLiteral("DUPONT"))) << lues.join(u'|').toStdString();
}

TEST_F(ClasseurTest, LeParticulierSansNomGardeSonBlanc) {
  Regler("CreactionProspect", QStringLiteral("1"));
  Courrier c;
  // These characters give no usable name, so the company is called "PARTICULIER" followed by its
  // blank and nothing else.
  c.nom = QStringLiteral("***");
  c.email = QStringLiteral("a1@gmail.com");
  Message(c);
  c.email = QStringLiteral("a2@gmail.com");
  const qint64 second = Message(c);
  Classer();
  // The brackets make the final blank visible. It has to be stored: the second mail, from another
  // address, finds the company under the same name, so there is one company and the second result
  // is an added contact.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT '[' || RaisonSociale || ']' FROM Societes")), QStringList{QStringLiteral("[PARTICULIER ]")});
  EXPECT_TRUE(ChampMessage(second, "ResultatMAJ").startsWith(QStringLiteral("Ajout contact ")));
}

// A name longer than the stored one: the second and third mails of that
// person find the company the first one made.
TEST_F(ClasseurTest, UnNomTropLongNeFaitQuUneSociete) {
  Regler("CreactionProspect", QStringLiteral("1"));
  Courrier c;
  c.nom = QStringLiteral("Jean-Christophe Alexandre de la Tour du Pin Montgomery Sr");
  // Padded to exactly 60 characters, so that the length does not rest on counting the name by
  // hand.
  c.nom += QString(60 - c.nom.size(), u'x');
  ASSERT_EQ(c.nom.size(), 60);
  for (int i = 1; i <= 3; ++i) {
    c.email = QStringLiteral("jc%1@gmail.com").arg(i);
    Message(c);
  }
  Classer();
  EXPECT_EQ(Nombre("Societes"), 1);
  // "PARTICULIER " and the name make 72 characters, of which 50 are stored. The search has to use
  // the cut name too, or each mail would miss the stored company and create another.
  EXPECT_EQ(Valeur(QStringLiteral("SELECT length(RaisonSociale) FROM Societes")).toInt(), 50);
  EXPECT_EQ(Nombre("Contacts"), 3);
  EXPECT_EQ(Valeur(QStringLiteral("SELECT count(DISTINCT NumSoc) FROM Messages")).toInt(), 1);
}

TEST_F(ClasseurTest, PiecesJointesRangeesSousDesNomsSurs) {
  // Attachments are copied to the company's folder when this setting is on.
  Regler("RecupPJ", QStringLiteral("1"));
  const qint64 acme = Societe(QStringLiteral("ACME"));
  Contact(acme, QStringLiteral("Martin"), QStringLiteral("paul@acme.fr"));
  const QString dossier = Principale::Chemin + QStringLiteral("/PJ/S%1").arg(acme);
  ASSERT_TRUE(QDir().mkpath(dossier));
  {
    // A file of the same name as one of the attachments is already there, with other content, to
    // show that it is not overwritten.
    QFile facture(dossier + QStringLiteral("/Facture_20240305.docx"));
    ASSERT_TRUE(facture.open(QIODevice::WriteOnly));
    facture.write("la facture");
  }
  // Builds one part of the multipart mail. The name goes between quotes, where a backslash is an
  // escape: "a\\\\b.txt" in this source is "a\\b.txt" in the mail and "a\b.txt" once read.
  auto piece = [](const char* nom, const char* contenu) -> QByteArray {
    return QByteArray("--L\r\nContent-Type: application/octet-stream\r\nContent-Disposition: attachment; filename=\"") +
           nom + "\"\r\n\r\n" + contenu + "\r\n";
  };
  const QByteArray brut = QByteArray("From: paul@acme.fr\r\nSubject: pj\r\nMIME-Version: 1.0\r\n"
                                     "Content-Type: multipart/mixed; boundary=\"L\"\r\n\r\n"
                                     "--L\r\nContent-Type: text/plain\r\n\r\ncorps\r\n") +
                          piece("../x.pdf", "pdf") + piece("/etc/passwd", "mdp") + piece("a\\\\b.txt", "b") +
                          piece("Facture_20240305.docx", "autre") + "--L--\r\n";
  Courrier c;
  const qint64 num = Message(c);
  {
    // The stored mail is found by the key of its message, so the file can be written only after
    // Message() has returned that key, and must be there before the filing runs.
    QFile eml(Chemins::FichierEmail(num));
    ASSERT_TRUE(eml.open(QIODevice::WriteOnly));
    eml.write(brut);
  }
  c.email = QStringLiteral("inconnu@gmail.com");
  // The same attachments with a sender that no company matches: this message ends with -1, and its
  // files go to the folder "S-1".
  const qint64 sansSociete = Message(c);
  {
    QFile eml(Chemins::FichierEmail(sansSociete));
    ASSERT_TRUE(eml.open(QIODevice::WriteOnly));
    eml.write(brut);
  }
  Classer();
  // Each name is cut down to its last part, after "/" or "\", and the one already taken gets "
  // (2)" before its extension.
  EXPECT_EQ(QDir(dossier).entryList(QDir::Files, QDir::Name),
            (QStringList{QStringLiteral("Facture_20240305 (2).docx"), QStringLiteral("Facture_20240305.docx"),
                         QStringLiteral("b.txt"), QStringLiteral("passwd"), QStringLiteral("x.pdf")}));
  QFile facture(dossier + QStringLiteral("/Facture_20240305.docx"));
  ASSERT_TRUE(facture.open(QIODevice::ReadOnly));
  EXPECT_EQ(facture.readAll(), QByteArray("la facture"));
  // Four files for four attachments: the text part is not saved as one.
  EXPECT_EQ(QDir(Principale::Chemin + QStringLiteral("/PJ/S-1")).entryList(QDir::Files).size(), 4);
  // These are the places "../x.pdf" would have reached from the company's folder or the one above
  // it.
  EXPECT_FALSE(QFile::exists(Principale::Chemin + QStringLiteral("/x.pdf")));
  EXPECT_FALSE(QFile::exists(Principale::Chemin + QStringLiteral("/PJ/x.pdf")));
}

// A row that cannot be written is marked filed by its own key only: other
// unfiled messages with the same text are still filed in their turn.
TEST_F(ClasseurTest, UnEchecDEcritureNeMarqueQueSaLigne) {
  const qint64 acme = Societe(QStringLiteral("ACME"));
  Contact(acme, QStringLiteral("Martin"), QStringLiteral("paul@acme.fr"));
  Courrier c;
  c.contenu = QStringLiteral("Votre colis est arrivé");
  const qint64 premier = Message(c), deuxieme = Message(c), troisieme = Message(c);
  // The trigger refuses updates that touch ResultatMAJ, and for the first message alone. An update
  // that just marks the row as filed does not name that column and still goes through.
  ASSERT_TRUE(OuvrirBase()->Executer(QStringLiteral(
      "CREATE TRIGGER Refus BEFORE UPDATE OF ResultatMAJ ON Messages WHEN NEW.Num = %1 BEGIN SELECT RAISE(ABORT, 'refus'); END")
                                         .arg(premier)));
  Classer();
  // The refused row is marked and dated but has no result, and the two others, with the same
  // sender, text and date, receive theirs. A mark set by content instead of by key would have
  // taken them out of the run.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Num, MajBase, ResultatMAJ, DtMAJ FROM Messages ORDER BY Num")),
            (QStringList{QStringLiteral("%1|-1||2026-03-11 12:00:00").arg(premier),
                         QStringLiteral("%1|-1|Ajout evt. ACME|2026-03-11 12:00:00").arg(deuxieme),
                         QStringLiteral("%1|-1|Ajout evt. ACME|2026-03-11 12:00:00").arg(troisieme)}));
  // The refused message has its journal entry as well: the failure concerns its own row, not what
  // was filed for it.
  EXPECT_EQ(Nombre("Evenements"), 3);
}

TEST_F(ClasseurTest, DeclencheursDesMessagesRecents) {
  const qint64 acme = Societe(QStringLiteral("ACME"));
  const qint64 paul = Contact(acme, QStringLiteral("Martin"), QStringLiteral("paul@acme.fr"));
  Courrier c;
  c.sujet = QStringLiteral("Hier; à 00:01 | urgent");
  // Just after midnight yesterday, 35 hours 59 minutes before the clock, is still recent, and
  // 23:59 the evening before is not. The limit is the start of yesterday, not a span of 24 hours.
  c.dateHeure = QStringLiteral("2026-03-10 00:01:00");
  Message(c);
  Courrier inconnu;
  inconnu.email = QStringLiteral("x@gmail.com");
  inconnu.sujet = QStringLiteral("Aujourd'hui");
  inconnu.dateHeure = QStringLiteral("2026-03-11 08:00:00");
  Message(inconnu);
  c.sujet = QStringLiteral("Avant-hier");
  c.dateHeure = QStringLiteral("2026-03-09 23:59:00");
  Message(c);
  Classer();
  const QList<AppelProcessus>& appels = AppelsProcessus();
  // ASSERT, because the lines below index both calls.
  ASSERT_EQ(appels.size(), 2);
  EXPECT_EQ(appels[0].declencheur, 0);
  EXPECT_EQ(appels[0].numSoc, acme);
  EXPECT_EQ(appels[0].numContact, paul);
  // The subject reaches the trigger unchanged, with ";" and "|", characters that a packed list of
  // parameters could have taken for separators.
  EXPECT_EQ(appels[0].parametre, QStringLiteral("Hier; à 00:01 | urgent"));
  // An unknown sender still fires the trigger, with -1 for the company and 0 for the contact.
  EXPECT_EQ(appels[1].numSoc, -1);
  EXPECT_EQ(appels[1].numContact, 0);
  EXPECT_EQ(appels[1].parametre, QStringLiteral("Aujourd'hui"));
  // One progress line per message, all with the same name because the three mails keep the default
  // sender, then the closing text, where "(n)" is literal, and a null string that clears the line.
  EXPECT_EQ(bas->infos, (QStringList{QStringLiteral("Maj base courrier (Paul Martin)"), QStringLiteral("Maj base courrier (Paul Martin)"),
                                     QStringLiteral("Maj base courrier (Paul Martin)"), QStringLiteral(" - Fin de MAJ Emails (n)"),
                                     QString()}));
  EXPECT_FALSE(BaseEnCours());
}

TEST_F(ClasseurTest, SelectionVide) {
  Courrier spam;
  spam.type = QStringLiteral("SPAM");
  // Neither message qualifies: one is typed SPAM, the other is already marked filed.
  Message(spam);
  Courrier classe;
  const qint64 deja = Message(classe);
  ASSERT_TRUE(OuvrirBase()->Executer(QStringLiteral("UPDATE Messages SET MajBase = -1 WHERE Num = ?"), {deja}));
  Classer();
  EXPECT_FALSE(BaseEnCours());
  // With nothing to file the closing text has "(0)" and no progress line precedes it; the status
  // line is still cleared at the end.
  EXPECT_EQ(bas->infos, (QStringList{QStringLiteral(" - Fin de MAJ Emails (0)"), QString()}));
  EXPECT_EQ(Nombre("Evenements"), 0);
  EXPECT_TRUE(prospect->alertes.isEmpty());
}

TEST_F(ClasseurTest, AdressesLimitesDesSourcesConnues) {
  // 49 characters: an ordinary sender; 50: read as a known source, whose
  // text names the sender.
  const struct {
    QString adresse;
    const char* resultat;
  } cas[] = {
      {QString(41, u'a') + QStringLiteral("@acme.fr"), "Ajout evt. ACME"},
      {QString(42, u'a') + QStringLiteral("@acme.fr"), "Ajout evt. DURAND"},
  };
  const qint64 acme = Societe(QStringLiteral("ACME"));
  const qint64 durand = Societe(QStringLiteral("DURAND"));
  Contact(durand, QStringLiteral("Durand"), QStringLiteral("pierre@durand.fr"));
  for (const auto& c : cas) {
    SCOPED_TRACE(c.adresse.size());
    // Both addresses are contacts of ACME. The long one would be found there if it were taken as a
    // sender, so DURAND proves that the address in the text was used instead.
    Contact(acme, QStringLiteral("Long"), c.adresse);
    Courrier courrier;
    courrier.email = c.adresse;
    courrier.contenu = QStringLiteral("Demande de rappel\r\npierre@durand.fr");
    const qint64 num = Message(courrier);
    Classer();
    EXPECT_EQ(ChampMessage(num, "ResultatMAJ"), QLatin1String(c.resultat));
  }
}

// A known source's mail that names a company and a number, no person and
// no address: a "Non précisé" contact when the company has contacts; a
// contact without names when it has none (two blanks in the result).
TEST_F(ClasseurTest, SourceConnueNommantUneSociete) {
  // The setting is written with capitals and the mail without: a source is recognised whatever the
  // case.
  Regler("EmailConnu2", QStringLiteral("Formulaire@Site-Web.fr"));
  Regler("Anal2", QStringLiteral("1"));
  Courrier c;
  c.email = QStringLiteral("formulaire@site-web.fr");
  c.contenu = QStringLiteral("Société : ACME\r\nTél. 01 23 45 67 89");

  // Stored as "Acme" and named "ACME" in the mail. The match ignores case, and the result shows
  // the stored spelling.
  const qint64 acme = Societe(QStringLiteral("Acme"));
  Contact(acme, QStringLiteral("Martin"), QStringLiteral("paul@acme.fr"));
  const qint64 premier = Message(c);
  Classer();
  EXPECT_EQ(ChampMessage(premier, "ResultatMAJ"), QStringLiteral("Ajout evt. Acme"));
  // The number is stored in international form: the first 0 of 01 23 45 67 89 becomes 0033. "Num >
  // 1" leaves out Martin, the first contact of a new database.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT Prenom, Nom, Telephone, Email FROM Contacts WHERE Num > 1")),
            QStringList{QStringLiteral("|Non précisé|0033123456789|")});

  Vider();
  const qint64 vide = Societe(QStringLiteral("ACME"));
  const qint64 second = Message(c);
  Classer();
  EXPECT_EQ(ChampMessage(second, "ResultatMAJ"), QStringLiteral("Ajout contact  dans la société ACME"));
  EXPECT_EQ(ChampMessage(second, "NumSoc").toLongLong(), vide);
  EXPECT_EQ(Lignes(QStringLiteral("SELECT NumSoc, Prenom, Nom, Email FROM Contacts")), QStringList{QStringLiteral("%1|||").arg(vide)});
  // The entry of the first half went with Vider(), so this one belongs to the second mail.
  EXPECT_EQ(Nombre("Evenements"), 1);
}

TEST_F(ClasseurTest, DeuxContactsDUneAdresseLePremierLEmporte) {
  // The order of insertion decides: the contact stored first gives the company, and the second
  // company gets nothing.
  const qint64 premiere = Societe(QStringLiteral("PREMIERE"));
  Contact(premiere, QStringLiteral("A"), QStringLiteral("paul@acme.fr"));
  Contact(Societe(QStringLiteral("SECONDE")), QStringLiteral("B"), QStringLiteral("paul@acme.fr"));
  const qint64 num = Message(Courrier());
  Classer();
  EXPECT_EQ(ChampMessage(num, "ResultatMAJ"), QStringLiteral("Ajout evt. PREMIERE"));
  EXPECT_EQ(ChampMessage(num, "NumSoc").toLongLong(), premiere);
}

TEST_F(ClasseurTest, UneAdresseImage0NeRapprocheRien) {
  const qint64 acme = Societe(QStringLiteral("ACME"));
  // The contact has exactly the sender's address, so an ordinary match would succeed. Addresses of
  // this form look like the references of embedded pictures and must lead to no company, not even
  // through the domain, which equals ACME's name.
  Contact(acme, QStringLiteral("Martin"), QStringLiteral("image001@acme.fr"));
  Courrier c;
  c.nom = QString();
  c.email = QStringLiteral("image001@acme.fr");
  const qint64 num = Message(c);
  Classer();
  EXPECT_EQ(ChampMessage(num, "ResultatMAJ"), QString());
  EXPECT_EQ(ChampMessage(num, "NumSoc").toLongLong(), -1);
  EXPECT_EQ(Nombre("Evenements"), 0);
}

TEST_F(ClasseurTest, ChaqueRechercheSuitUnIndex) {
  base = OuvrirBase();
  // Recherches() gives the SQL texts the filing itself uses, so a query changed there is checked
  // here without being copied.
  for (const QString& sql : ClasseurCourrier::Recherches()) {
    if (!sql.startsWith(u"SELECT") && !sql.startsWith(u"UPDATE")) continue;
    // EXPLAIN QUERY PLAN describes how SQLite would run the statement without running it, so the
    // parameters need no values and the UPDATE statements change nothing.
    Enregistrements plan = base->OuvrirEnregistrements(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    ASSERT_FALSE(plan.Erreur().EstErreur()) << qPrintable(sql);
    QString details;
    bool parcoursComplet = false;
    for (; !plan.EstFin(); plan.Suivant()) {
      const QString etape = plan.Texte(QStringLiteral("detail"));
      details += etape + u'\n';
      // "SCAN t USING INDEX" walks an index (a partial one reads only the
      // rows it holds); "SCAN t" alone reads the whole table.
      parcoursComplet = parcoursComplet || (etape.startsWith(u"SCAN") && !etape.contains(u"USING"));
    }
    // The whole plan is printed on failure, to show which step lost its index.
    EXPECT_FALSE(parcoursComplet) << qPrintable(sql) << "\n" << qPrintable(details);
  }
}

// Two background instances file the same table at once: each message is
// filed once.
TEST_F(ClasseurTest, DeuxProcessusClassentChaqueMessageUneFois) {
  const qint64 acme = Societe(QStringLiteral("ACME"));
  constexpr int kMessages = 200;
  base = OuvrirBase();
  // One transaction around the 400 insertions, committed before the tools start, so that both find
  // the complete table.
  ASSERT_TRUE(base->Debuter());
  for (int i = 0; i < kMessages; ++i) {
    // Each sender is a contact of its own, so every message leads to an entry whose text contains
    // a different address; a message filed twice then shows up as a repeated text.
    Contact(acme, QStringLiteral("C%1").arg(i), QStringLiteral("c%1@acme.fr").arg(i));
    Courrier c;
    c.email = QStringLiteral("c%1@acme.fr").arg(i);
    Message(c);
  }
  ASSERT_TRUE(base->Valider());
  base.reset();
  // This process gives up its connection first, leaving the two others to compete for the file
  // with each other and not with the test.
  FermerConnexion();
  const QString outil = QStringLiteral(BRENNIX_DOSSIER_OUTILS "/outil_classeur");
  QProcess premier, second;
  // Both are started before either is waited for, so that their runs overlap.
  premier.start(outil, {Principale::Chemin});
  second.start(outil, {Principale::Chemin});
  ASSERT_TRUE(premier.waitForFinished(120000));
  ASSERT_TRUE(second.waitForFinished(120000));
  EXPECT_EQ(premier.exitCode(), 0) << premier.readAllStandardError().constData();
  EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData();
  EXPECT_EQ(Nombre("Evenements"), kMessages);
  // The total alone could hide one message filed twice and another not at all; distinct texts rule
  // that out.
  EXPECT_EQ(Valeur(QStringLiteral("SELECT count(*) FROM (SELECT Detail FROM Evenements GROUP BY Detail HAVING count(*) > 1)")).toInt(), 0);
  EXPECT_EQ(Valeur(QStringLiteral("SELECT count(*) FROM Messages WHERE MajBase = -1 AND ResultatMAJ = 'Ajout evt. ACME'")).toInt(),
            kMessages);
  // The senders were all known, so neither process may have added a contact.
  EXPECT_EQ(Nombre("Contacts"), kMessages);
}

#include "TestClasseurCourrier.moc"
