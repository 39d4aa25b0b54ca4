// The inbox list built from the database: folders, separators, duplicates,
// paging, company parts, notes and calls, on a real database file.

#include "MessagerieTest.h"
#include "mail/ListeMessagerie.h"

#include <gtest/gtest.h>

namespace M = Messagerie;

namespace {

// Builds the inbox list from rows put in a database and compares the nodes that come out. Each
// list test adds messages, notes or companies, calls Construire and then finds nodes by key with
// Noeud or by folder with Enfants. The list is flat: a node names its parent, a message has the
// key "s" and its number, a note "e" and its number, and the lines under them add "det" or "ver".
// A message left at its defaults is dated 11 March 2026 at 09:12, which the expected texts and
// keys count on. Rows must be in place before Construire, since a list already built does not
// follow the table.
class ListeMessagerieTest : public MessagerieTest {
 protected:
  // The defaults give the paged list with no company and no search. The user is "Marie", which
  // decides what is read and whose notes are listed, and the time is the fixed kMaintenant, so the
  // date windows do not move with the real day. The mailboxes are asked for on each call, so a
  // setting changed just before counts.
  M::Liste Construire(int numSoc = 0, const QString& recherche = QString(), bool tout = false) {
    M::Criteres c;
    c.numSoc = numSoc;
    c.recherche = recherche;
    c.afficherTout = tout;
    c.utilisateur = QStringLiteral("Marie");
    c.boites = M::BoitesUtilisateur();
    c.maintenant = kMaintenant;
    return M::Construire(*base, c);
  }
  // The pointer goes into the list given and lives no longer than it does. On a list built within
  // the same expression it may be tested there but not kept. Null means no node has the key.
  static const M::Noeud* Noeud(const M::Liste& l, const QString& cle) {
    for (const M::Noeud& n : l.noeuds)
      if (n.cle == cle) return &n;
    return nullptr;
  }
  // Keys come in list order, so a test can compare the order of a folder's lines or take the last
  // one. Lines under a message count too, as their parent is the folder.
  static QStringList Enfants(const M::Liste& l, const QString& dossier) {
    QStringList cles;
    for (const M::Noeud& n : l.noeuds)
      if (n.parent == dossier) cles << n.cle;
    return cles;
  }
};

TEST_F(ListeMessagerieTest, UneTableVideDonneHuitMarqueursEtAucunCompte) {
  const M::Liste liste = Construire();
  QStringList marqueurs;
  // Gathering the parents in list order checks the order of the eight folders as well as their
  // markers.
  for (const M::Noeud& n : liste.noeuds)
    if (n.texte == u"Aucun message...") marqueurs << n.parent;
  EXPECT_EQ(marqueurs, (QStringList{M::kMessagesRecus, M::kAccuses, M::kNewsletters, M::kEnvoyes, M::kSupprimes,
                                    M::kIndesirables, M::kAppelsRecus, M::kAppelsEmis}));
  // A marker's key is "s" followed by its folder's name, with no number in it.
  EXPECT_EQ(Noeud(liste, QStringLiteral("sMessages reçus"))->couleur, M::kCouleurDetail);
  EXPECT_FALSE(liste.suite);
}

TEST_F(ListeMessagerieTest, ChaqueTypeVaDansSonDossier) {
  struct Cas {
    const char* type;
    int longueur;  // of a content holding "Appel ", 0: none
    QString dossier;
  };
  // A content holding "Appel " goes to the received calls while it is under 200 characters,
  // whatever the type says: SPAM at 199 is a call, SPAM at 200 is back among the junk. Length 0
  // keeps the default content, so the type alone decides.
  const Cas cas[] = {
      {"", 0, M::kMessagesRecus},        {"VIRUS", 0, M::kMessagesRecus},   {"A/R", 0, M::kAccuses},
      {"NEWS", 0, M::kNewsletters},      {"SPAM", 0, M::kIndesirables},     {"DELETED", 0, M::kSupprimes},
      {"SPAM", 199, M::kAppelsRecus},    {"SPAM", 200, M::kIndesirables},   {"", 199, M::kAppelsRecus},
      {"DELETED", 200, M::kSupprimes},
  };
  QList<qint64> nums;
  int minute = 0;
  for (const Cas& c : cas) {
    Message m;
    m.type = QString::fromLatin1(c.type);
    // One minute per row, from 09:00 to 09:09, keeps two neighbours from being alike and one of
    // them from being dropped as a duplicate.
    m.dateHeure = QStringLiteral("2026-03-11 09:%1:00").arg(minute++, 2, 10, QChar(u'0'));
    // "Appel " is six characters, so 199 asks for 193 more and the content has exactly the length
    // of the case.
    if (c.longueur > 0) m.contenu = QStringLiteral("Appel ") + QString(c.longueur - 6, u'x');
    nums << AjouterMessage(m);
  }
  const M::Liste liste = Construire();
  for (int i = 0; i < nums.size(); ++i) {
    // The numbers were kept in the order of the cases, so the same index finds the row and its
    // expected folder.
    const M::Noeud* n = Noeud(liste, u's' + QString::number(nums[i]));
    ASSERT_TRUE(n) << i;
    EXPECT_EQ(n->parent, cas[i].dossier) << i;
  }
}

TEST_F(ListeMessagerieTest, LesSeparateursDeJourVontDansLesQuatreDossiersSeulement) {
  Message m;
  m.type = QStringLiteral("A/R");
  AjouterMessage(m);
  const M::Liste liste = Construire();
  const QString date = QStringLiteral("11/03/2026 09:12:00");
  // A single receipt is enough for a separator in each of the four folders, even those it does not
  // go to. The key is the folder's prefix and the full date of the row, 11/03/2026 09:12:00, while
  // the text shows the day alone.
  for (const char* prefixe : {"sa", "sb", "sc", "st"}) {
    const M::Noeud* s = Noeud(liste, QString::fromLatin1(prefixe) + date);
    ASSERT_TRUE(s) << prefixe;
    EXPECT_EQ(s->texte, QStringLiteral("_____________________________________11 mars"));
    EXPECT_EQ(s->couleur, M::kCouleurSeparateur);
  }
  EXPECT_EQ(Enfants(liste, M::kAccuses).size(), 2);  // the message and its subject line
  // A folder with only a separator gets no marker.
  EXPECT_EQ(Enfants(liste, M::kNewsletters), QStringList{QStringLiteral("sc") + date});
  EXPECT_EQ(Enfants(liste, M::kSupprimes), QStringList{QStringLiteral("sMessages supprimés")});
}

TEST_F(ListeMessagerieTest, UnDoublonConsecutifNEstListeQuUneFois) {
  // The three first rows share one date and the middle one differs by its subject, so the two
  // equal rows are not neighbours.
  Message x;
  Message y = x;
  y.sujet = QStringLiteral("Autre");
  // The same pair with another row between them: listed twice.
  const qint64 x1 = AjouterMessage(x), ny = AjouterMessage(y), x2 = AjouterMessage(x);
  // The second pair has an hour of its own, so nothing comes between its two rows.
  Message d = x;
  d.dateHeure = QStringLiteral("2026-03-11 08:00:00");
  const qint64 d1 = AjouterMessage(d), d2 = AjouterMessage(d);
  const M::Liste liste = Construire();
  for (qint64 n : {x1, ny, x2}) EXPECT_TRUE(Noeud(liste, u's' + QString::number(n))) << n;
  // Either row of the pair may be the one kept; the sum of 1 refuses both none and two.
  EXPECT_EQ(int(Noeud(liste, u's' + QString::number(d1)) != nullptr) + int(Noeud(liste, u's' + QString::number(d2)) != nullptr), 1);
}

TEST_F(ListeMessagerieTest, UnMessageSansSujetNiContenuNEstJamaisListe) {
  Message m;
  // Both fields are emptied because a Message starts with a subject and a content.
  m.sujet.clear();
  m.contenu.clear();
  const qint64 n = AjouterMessage(m);
  EXPECT_FALSE(Noeud(Construire(), u's' + QString::number(n)));
}

TEST_F(ListeMessagerieTest, LaSuiteApparaitAExactementCinqCentsLignes) {
  // 499 is the last size without the "Suite" node and 500 the first with it.
  for (int lignes : {499, 500}) {
    // The second round must start from an empty table, or it would hold 999 rows and miss the
    // limit.
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Messages")));
    // One transaction holds all the inserts, so the file is not committed once per row.
    ASSERT_TRUE(base->Debuter());
    for (int i = 0; i < lignes; ++i) {
      Message m;
      // A minute between rows gives each its own date, so none is dropped as a duplicate and the
      // count stays exact.
      m.dateHeure = Horloge::TexteBase(kMaintenant.addSecs(-60 * i));
      AjouterMessage(m);
    }
    ASSERT_TRUE(base->Valider());
    const M::Liste liste = Construire();
    EXPECT_EQ(liste.suite, lignes == 500) << lignes;
    const M::Noeud* suite = Noeud(liste, M::kSuite);
    EXPECT_EQ(suite != nullptr, lignes == 500) << lignes;
    if (suite) {
      EXPECT_EQ(suite->texte, QStringLiteral("Afficher la suite ..."));
      EXPECT_EQ(Enfants(liste, M::kMessagesRecus).last(), M::kSuite);
    }
    // A search or the whole list never pages.
    EXPECT_FALSE(Construire(0, QString(), true).suite);
    EXPECT_FALSE(Construire(0, QStringLiteral("devis")).suite);
  }
}

TEST_F(ListeMessagerieTest, LaPartieSocieteSuitSesRegles) {
  struct Cas {
    const char* societe;
    QVariant expediteur;
    const char* texte;
  };
  // The company follows the sender after " - ", and stands alone with no dash when there is no
  // sender. It is left out when it repeats the sender's name, as in the second case, and when it
  // is just "A". A null company means the message has company number 0.
  const Cas cas[] = {
      {"ACME", QStringLiteral("Jean Martin"), "09:12 Jean Martin - ACME"},
      {"PARTICULIER JEAN MARTIN", QStringLiteral("Jean Martin"), "09:12 Jean Martin"},
      {"A", QStringLiteral("Jean Martin"), "09:12 Jean Martin"},
      {"ACME", QVariant(), "09:12 ACME"},
      {nullptr, QStringLiteral("Jean Martin"), "09:12 Jean Martin"},
  };
  for (const Cas& c : cas) {
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Messages")));
    Message m;
    m.nomExpediteur = c.expediteur;
    m.numSoc = c.societe ? AjouterSociete(QString::fromUtf8(c.societe)) : 0;
    const qint64 n = AjouterMessage(m);
    const M::Liste liste = Construire();
    const M::Noeud* noeud = Noeud(liste, u's' + QString::number(n));
    ASSERT_TRUE(noeud);
    EXPECT_EQ(noeud->texte, QString::fromUtf8(c.texte)) << c.societe;
  }
}

TEST_F(ListeMessagerieTest, LuEtNonLuDonnentGrasEtImage) {
  Message lu;
  // The field lists the readers, each in parentheses. Marie is the user of the list, so this
  // message is read, while "(Paul)" alone leaves the next one unread and bold.
  lu.vu = QStringLiteral("(Paul)(Marie)");
  Message nonLu;
  nonLu.dateHeure = QStringLiteral("2026-03-11 08:00:00");
  nonLu.vu = QStringLiteral("(Paul)");
  nonLu.resultat = QStringLiteral("Ajout evt. ACME");
  Message appel;
  appel.dateHeure = QStringLiteral("2026-03-11 07:00:00");
  appel.contenu = QStringLiteral("Appel de 0612345678");
  const qint64 a = AjouterMessage(lu), b = AjouterMessage(nonLu), c = AjouterMessage(appel);
  const M::Liste l = Construire();
  EXPECT_FALSE(Noeud(l, u's' + QString::number(a))->gras);
  EXPECT_EQ(Noeud(l, u's' + QString::number(a))->image, M::kImageLu);
  EXPECT_TRUE(Noeud(l, u's' + QString::number(b))->gras);
  EXPECT_EQ(Noeud(l, u's' + QString::number(b))->image, M::kImageMail);
  // The filing result has a line of its own under the message, keyed by the message's key and
  // "ver", with the text indented.
  const M::Noeud* ver = Noeud(l, u's' + QString::number(b) + QStringLiteral("ver"));
  ASSERT_TRUE(ver);
  EXPECT_EQ(ver->texte, QStringLiteral("           Ajout evt. ACME"));
  EXPECT_EQ(ver->couleur, M::kCouleurClassement);
  EXPECT_EQ(Noeud(l, u's' + QString::number(b) + QStringLiteral("det"))->couleur, M::kCouleurSujet);
  // An unread call is bold like an unread mail, but its image is the call's.
  EXPECT_EQ(Noeud(l, u's' + QString::number(c))->image, M::kImageAppel);
  EXPECT_TRUE(Noeud(l, u's' + QString::number(c))->gras);
}

TEST_F(ListeMessagerieTest, SeulsLesMessagesDesBoitesDeLUtilisateurSontListes) {
  Message autre;
  autre.emailDestinataire = QStringLiteral("paul@brennix.test");
  Message societe;
  societe.dateHeure = QStringLiteral("2026-03-11 08:00:00");
  societe.emailDestinataire = QStringLiteral("CONTACT@brennix.test");
  Message login;
  login.dateHeure = QStringLiteral("2026-03-11 07:00:00");
  login.emailDestinataire = QStringLiteral("marie.pop");
  // This must come before Construire, which reads the mailboxes. The third message is addressed to
  // this login, which has no at sign, and is listed all the same.
  Regler("CodeUtilisateur", QStringLiteral("marie.pop"));
  const qint64 a = AjouterMessage(autre), b = AjouterMessage(societe), c = AjouterMessage(login);
  const M::Liste l = Construire();
  EXPECT_FALSE(Noeud(l, u's' + QString::number(a)));
  EXPECT_TRUE(Noeud(l, u's' + QString::number(b)));
  EXPECT_TRUE(Noeud(l, u's' + QString::number(c)));
}

TEST_F(ListeMessagerieTest, LaRechercheFiltreSujetEtContenuSansLaCasse) {
  Message a;
  // Subject and content are searched as one text with nothing between them: "Relance" and "Le
  // DEVIS" give "RelanceLe DEVIS", where "anceLe d" is found.
  a.sujet = QStringLiteral("Relance");
  a.contenu = QStringLiteral("Le DEVIS signé");
  Message b;
  b.dateHeure = QStringLiteral("2026-03-11 08:00:00");
  b.sujet = QStringLiteral("Autre");
  b.contenu = QStringLiteral("rien");
  const qint64 na = AjouterMessage(a), nb = AjouterMessage(b);
  // The note does not hold the word searched, yet its three lines stay: the day, the note and its
  // detail.
  AjouterNote(QStringLiteral("2026-03-10 10:00:00"), QStringLiteral("Envoi E-mail à Paul <p@x.fr>"));
  const M::Liste l = Construire(0, QStringLiteral("devis"));
  EXPECT_TRUE(Noeud(l, u's' + QString::number(na)));
  EXPECT_FALSE(Noeud(l, u's' + QString::number(nb)));
  // The sent mail is not filtered.
  EXPECT_EQ(Enfants(l, M::kEnvoyes).size(), 3);
  // Across the join of subject and content.
  EXPECT_TRUE(Noeud(Construire(0, QStringLiteral("anceLe d")), u's' + QString::number(na)));
}

TEST_F(ListeMessagerieTest, LesNotesEnvoyeesEtLesAppelsEmis) {
  const qint64 acme = AjouterSociete(QStringLiteral("PARTICULIER DURAND"));
  // The line shows the day, the time and the text from "à" up to the "<", so the blank before it
  // stays at the end of the expected text. Without a "<", as in the next note, the text stops at
  // the line end.
  const qint64 e1 = AjouterNote(QStringLiteral("2026-03-10 14:05:00"),
                                QStringLiteral("Envoi E-mail à Jean Martin <jean@acme.fr>\r\nObjet : devis"));
  const qint64 e2 = AjouterNote(QStringLiteral("2026-03-09 11:00:00"), QStringLiteral("Envoi E-mail à paul@x.fr\r\nsuite"));
  // Too old for the sent mails, it must not appear; the next note is recent enough but signed by
  // Paul.
  AjouterNote(QStringLiteral("2026-02-01 11:00:00"), QStringLiteral("Envoi E-mail à trop vieux"));
  AjouterNote(QStringLiteral("2026-03-10 11:00:00"), QStringLiteral("Envoi E-mail à Paul"), 0, QStringLiteral("Paul"));
  const qint64 a1 = AjouterNote(QStringLiteral("2026-03-11 08:30:00"), QStringLiteral("Appel téléphonique vers 0612"), acme);
  // Calls have a shorter window than sent mails: 5 March is already out of it.
  AjouterNote(QStringLiteral("2026-03-05 08:30:00"), QStringLiteral("Appel téléphonique vers vieux"), acme);
  const M::Liste l = Construire();
  EXPECT_EQ(Noeud(l, u'e' + QString::number(e1))->texte, QStringLiteral("10 mars 14:05  à Jean Martin "));
  EXPECT_EQ(Noeud(l, u'e' + QString::number(e2))->texte, QStringLiteral("09 mars 11:00  à paul@x.fr"));
  EXPECT_EQ(Noeud(l, u'e' + QString::number(e1) + QStringLiteral("det"))->couleur, M::kCouleurDetail);
  EXPECT_EQ(Enfants(l, M::kEnvoyes).size(), 6);  // two days, two notes, two detail lines
  // A call shows its time and company, not the text of the note.
  EXPECT_EQ(Noeud(l, u'e' + QString::number(a1))->texte, QStringLiteral("08:30 PARTICULIER DURAND"));
  EXPECT_EQ(Enfants(l, M::kAppelsEmis).size(), 3);
  // A company's list takes its notes by company, whoever wrote them.
  EXPECT_EQ(Enfants(Construire(int(acme)), M::kAppelsEmis).size(), 3);
}

TEST_F(ListeMessagerieTest, TroisRequetesSansRequeteParLigne) {
  const qint64 acme = AjouterSociete(QStringLiteral("ACME"));
  for (int i = 0; i < 50; ++i) {
    Message m;
    m.numSoc = acme;
    m.dateHeure = Horloge::TexteBase(kMaintenant.addSecs(-3600 * i));
    AjouterMessage(m);
    AjouterNote(m.dateHeure, QStringLiteral("Envoi E-mail à x"));
  }
  // The spy comes after the inserts so that it counts the queries of the build alone.
  EspionRequetes espion(*base);
  const M::Liste l = Construire();
  // With 50 messages and 50 notes, one query per row would go far past this bound, company names
  // included.
  EXPECT_LE(espion.Nombre(), 4);
  // The messages and their subject lines make 100 nodes, so passing 150 takes the notes as well
  // and the low query count is not that of a short list.
  EXPECT_GT(l.noeuds.size(), 150);
}

// The number is read right after the first letter and ends at the first character that is not a
// digit. A separator's key also starts with "s" but a letter follows, so it gives 0 and not 11; 0
// means the key stands for no row.
TEST(CleMessagerie, LeNumeroDUneCle) {
  EXPECT_EQ(M::NumeroDeCle(QStringLiteral("s123")), 123);
  EXPECT_EQ(M::NumeroDeCle(QStringLiteral("s123det")), 123);
  EXPECT_EQ(M::NumeroDeCle(QStringLiteral("e45det")), 45);
  EXPECT_EQ(M::NumeroDeCle(QStringLiteral("sa11/03/2026 09:12:00")), 0);
  EXPECT_EQ(M::NumeroDeCle(QStringLiteral("Messages reçus")), 0);
  EXPECT_EQ(M::NumeroDeCle(QStringLiteral("Suite")), 0);
}

}  // namespace
