// The phone pages' blocks over a real database: lists, company, contact,
// message, finance, calendar, team and session pages, and the escaping of
// every outside value they place.

#include "TelvaneTest.h"
#include "core/Horloge.h"
#include "core/ReglagesInstallation.h"
#include "remote/LectureEvenements.h"
#include "remote/ModPagesWeb.h"
#include "remote/ModSysteme.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

using remote::FormRemote;
using remote::RequetePage;

// Session id that SetUp stores in FormRemote. The session page test looks for this same constant
// after the label "Identifiant de session", so a change here needs no change there.
const QString kId = QStringLiteral("140503123456019");

// Fixture for the tests below. The pages read the FormRemote singleton, so SetUp points it at a
// fresh folder holding a database before the handle is opened. Rows are inserted through that
// handle, the remote functions render them, and the tests compare the resulting strings.
class PagesTelephone : public TelvaneTest {
 protected:
  void SetUp() override {
    TelvaneTest::SetUp();
    dossier = DossierAvecBase(QStringLiteral("base"));
    FormRemote::Instance().DefinirChemin(dossier);
    FormRemote::Instance().IDSession = kId;
    base = remote::OuvrirBase();
    // A failed ASSERT in SetUp makes GoogleTest skip the test body but still run TearDown, so
    // TearDown has to cope with a null base. Calling reset() on an empty shared_ptr does nothing,
    // so it does.
    ASSERT_TRUE(base);
    // Pins the application clock to a fixed Wednesday, so that nothing read from it depends on the
    // day the tests run. The event rows and the calendar calls below are laid out around the same
    // date, in the week of 11 to 17 March 2024.
    Horloge::Fixer(QDateTime(QDate(2024, 3, 13), QTime(9, 0)));  // a Wednesday
    ReglagesInstallation::Forcer(QStringLiteral("AdresseCartes"), QStringLiteral("https://cartes.example"));
  }
  void TearDown() override {
    // The block draw, the forced setting and the fixed clock are global state that outlives the
    // fixture object, so they are undone here whether or not the test changed them. The fixture
    // drops its share of the database before the parent TearDown runs.
    remote::DefinirTirageBlocs(nullptr);
    ReglagesInstallation::Reinitialiser();
    Horloge::Liberer();
    base.reset();
    TelvaneTest::TearDown();
  }

  // Inserts one row and returns the number the database reports for it. QVariantMap iterates in
  // key order, and names, placeholders and values are gathered in the same loop, so each "?" lines
  // up with its column: CP, RaisonSociale and Ville give "(CP,RaisonSociale,Ville) VALUES
  // (?,?,?)". Values are bound, but table and column names are pasted into the SQL, so pass fixed
  // names there. The check is EXPECT because an ASSERT cannot be used in a function that returns a
  // value.
  qint64 Inserer(const QString& table, const QVariantMap& champs) {
    QStringList noms, marques;
    QVariantList valeurs;
    for (auto it = champs.cbegin(); it != champs.cend(); ++it) {
      noms << it.key();
      marques << QStringLiteral("?");
      valeurs << it.value();
    }
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(table, noms.join(u','), marques.join(u',')),
                               valeurs))
        << qPrintable(base->DerniereErreur().description);
    return base->DernierNum();
  }
  // The map is taken by value so that the name can be added to the caller's other columns without
  // touching them. A RaisonSociale already in the map is replaced by nom. Returns the company
  // number that the other tables store in NumSoc.
  qint64 Societe(const QString& nom, QVariantMap autres = {}) {
    autres.insert(QStringLiteral("RaisonSociale"), nom);
    return Inserer(QStringLiteral("Societes"), autres);
  }

  QString dossier;
  std::shared_ptr<Base> base;
};

int Occurrences(const QString& page, const QString& morceau) { return int(page.count(morceau)); }

// ---------------------------------------------------------------- lists

TEST_F(PagesTelephone, LaListeDesSocietesSArreteA15LignesAvecSonAvis) {
  // Rows inserted, rows expected on the page, and whether the limit notice is expected. The edge
  // is 15: with exactly 15 companies nothing is cut, yet the notice is still shown, because the
  // list reached its limit. With 40 companies the page has 15 rows and the notice.
  struct Cas {
    int societes;
    int lignes;
    bool avis;
  };
  for (const Cas cas : {Cas{0, 0, false}, Cas{3, 3, false}, Cas{15, 15, true}, Cas{40, 15, true}}) {
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Societes")));
    for (int i = 0; i < cas.societes; ++i) {
      // The index is padded to two digits, "Alpha 00" to "Alpha 39", so that the text order asked
      // for in the query is also the numeric order, and the "Alpha%" pattern matches the whole
      // set.
      Societe(QStringLiteral("Alpha %1").arg(i, 2, 10, QLatin1Char('0')),
              {{QStringLiteral("CP"), QStringLiteral("75002")}, {QStringLiteral("Ville"), QStringLiteral("Paris")}});
    }
    const QString page = remote::RendreListeSocietes(
        {QStringLiteral("SELECT * FROM Societes WHERE RaisonSociale LIKE ? ORDER BY RaisonSociale"), {QStringLiteral("Alpha%")}},
        QStringLiteral("Sociétés dont le nom commence par Alpha"), 1);
    // An empty result gives an empty string, with no picture, no heading and no table. The checks
    // that follow need a real page, hence the continue.
    if (cas.societes == 0) {
      EXPECT_EQ(page, QString());
      continue;
    }
    // The link fragment is counted rather than the company name, since a row carries one
    // "&Societe=reqsoc" link while the word Alpha also stands in the list's title.
    EXPECT_EQ(Occurrences(page, QStringLiteral("&Societe=reqsoc")), cas.lignes) << cas.societes;
    EXPECT_EQ(page.contains(QStringLiteral("Résultat limité aux 15 premières occurrences")), cas.avis) << cas.societes;
    // Pages carry Q2Q where a double quote belongs and Q1Q where a single quote belongs;
    // CommeLeTelephone below turns them back. This heading therefore reads
    // onClick="Afficher('LSoc')" on the phone, and LSoc must match the id of the div checked next.
    // The last argument, 1 here, leaves that div unfolded (display:block).
    EXPECT_TRUE(page.startsWith(QStringLiteral("<img src=listesoc.png width=290 onClick=Q2QAfficher(Q1QLSocQ1Q)Q2Q>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<div id=Q2QLSocQ2Q style=Q2Qdisplay:block;Q2Q>")));
    EXPECT_TRUE(page.contains(QStringLiteral("75002 Paris<br>")));
    EXPECT_TRUE(page.endsWith(QStringLiteral("</table>\r\n</div><br><br>\r\n")));
  }
}

TEST_F(PagesTelephone, LesContactsSontTousListesSousLeNomQuIlsMontrent) {
  // The stored name and the text the list must show. With no name at all, the part of the address
  // before the @ is split at the dot and capitalised, so "jean.dupont" becomes "Jean Dupont" and
  // "abc" becomes "Abc". Two letters ("jd") are too few, and an address without an @ gives
  // nothing; both rows still appear, with a single blank for a name.
  struct Cas {
    const char* nom;
    const char* prenom;
    const char* email;
    const char* affiche;
  };
  const Cas cas[] = {
      {"Dupont", "Jean", "", "Jean Dupont"},
      {"", "", "jean.dupont@x.fr", "Jean Dupont"},
      {"", "", "jd@x.fr", " "},
      {"", "", "sans-arobase", " "},
      {"", "", "abc@x.fr", "Abc"},
  };
  const qint64 soc = Societe(QStringLiteral("Acme"));
  for (const Cas& c : cas) {
    Inserer(QStringLiteral("Contacts"), {{QStringLiteral("NumSoc"), soc},
                                         {QStringLiteral("Nom"), QString::fromUtf8(c.nom)},
                                         {QStringLiteral("Prenom"), QString::fromUtf8(c.prenom)},
                                         {QStringLiteral("Email"), QString::fromUtf8(c.email)}});
  }
  // Twenty more contacts on top of the five cases make 25, well past the 15 at which the company
  // list stops. This list must show them all without a limit notice.
  for (int i = 0; i < 20; ++i) Inserer(QStringLiteral("Contacts"), {{QStringLiteral("NumSoc"), soc}, {QStringLiteral("Nom"), QStringLiteral("N%1").arg(i)}});
  const QString page = remote::RendreListeContacts({QStringLiteral("SELECT * FROM Contacts WHERE NumSoc = ? ORDER BY Num"), {soc}},
                                                   QStringLiteral("Liste des contacts"), 0);
  EXPECT_EQ(Occurrences(page, QStringLiteral("&Societe=reqind")), 25);
  EXPECT_FALSE(page.contains(QStringLiteral("Résultat limité")));
  EXPECT_TRUE(page.contains(QStringLiteral("<div id=Q2QLIndQ2Q style=Q2Qdisplay:none;Q2Q>")));
  for (const Cas& c : cas) {
    // The closing font tag is part of the searched text so that the whole displayed name is
    // compared. Without it, "Jean Dupont" would also accept a longer name, and the single blank
    // would match too easily.
    EXPECT_TRUE(page.contains(QStringLiteral("<font face=arial color=#447DAC size=4>") + QString::fromUtf8(c.affiche) +
                              QStringLiteral("</font>")))
        << c.email;
  }
  // Same rows with 1 as the last argument: the block is now unfolded, where the 0 used above gave
  // display:none.
  EXPECT_TRUE(remote::RendreListeContacts({QStringLiteral("SELECT * FROM Contacts WHERE NumSoc = ?"), {soc}},
                                          QStringLiteral("x"), 1)
                  .contains(QStringLiteral("display:block")));
}

// Both numbers are stored, yet the row has a single tel: link and it carries the mobile. The dots
// of "06.11.22.33.44" are dropped in the link (0611223344), while the visible line is regrouped in
// pairs as "06 11 22 33 44".
TEST_F(PagesTelephone, LeMobileGagneLeLienDAppelEtLesDeuxNumerosSontEcrits) {
  Inserer(QStringLiteral("Contacts"), {{QStringLiteral("Nom"), QStringLiteral("Martin")},
                                       {QStringLiteral("Telephone"), QStringLiteral("01 23 45 67 89")},
                                       {QStringLiteral("Mobile"), QStringLiteral("06.11.22.33.44")}});
  const QString page =
      remote::RendreListeContacts({QStringLiteral("SELECT * FROM Contacts"), {}}, QStringLiteral("Contacts"), 1);
  EXPECT_TRUE(page.contains(QStringLiteral("<a href=Q2Qtel:0611223344Q2Q><img src=tel.png")));
  EXPECT_EQ(Occurrences(page, QStringLiteral("tel:")), 1);
  EXPECT_TRUE(page.contains(QStringLiteral("Téléphone : 01 23 45 67 89<br>Mobile : 06 11 22 33 44<br>")));
}

TEST_F(PagesTelephone, LesMessagesDisentAppelOuEMailEtLeurDate) {
  Inserer(QStringLiteral("Messages"), {{QStringLiteral("Sujet"), QStringLiteral("Bonjour")},
                                       {QStringLiteral("Contenu"), QStringLiteral("Appel du 0123456789")},
                                       {QStringLiteral("DateHeure"), QStringLiteral("2024-03-05 14:30:00")}});
  Inserer(QStringLiteral("Messages"), {{QStringLiteral("Sujet"), QStringLiteral("Devis")},
                                       {QStringLiteral("DateHeure"), QStringLiteral("2024-12-25 08:05:00")}});
  // Replaces the draw behind the block number with a constant, so that the id is known in advance:
  // 7 gives LSoc7. TearDown restores the default by passing nullptr.
  remote::DefinirTirageBlocs([] { return 7; });
  const QString page = remote::RendreListeMessages({QStringLiteral("SELECT * FROM Messages ORDER BY Num"), {}},
                                                   QStringLiteral("Derniers e-mails reçus"), 1);
  // The two headings differ in more than the kind of message: "Téléphone le" has a small l and
  // "E-mail Le" a capital one. Months are in French, with "mars" written whole and "déc."
  // shortened, and seconds are left out.
  EXPECT_TRUE(page.contains(QStringLiteral("<b>Téléphone le 05 mars à 14:30</b>"))) << qPrintable(page);
  EXPECT_TRUE(page.contains(QStringLiteral("<b>E-mail Le 25 déc. à 08:05</b>"))) << qPrintable(page);
  EXPECT_TRUE(page.contains(QStringLiteral("AfficherQ2Q(Q1QLSoc7Q1Q)")) || page.contains(QStringLiteral("Afficher(Q1QLSoc7Q1Q)")));
  // Two lists whose draws are equal: both headings fold the first block.
  const QString deux = page + remote::RendreListeMessages({QStringLiteral("SELECT * FROM Messages"), {}},
                                                          QStringLiteral("Derniers appels reçus"), 1);
  EXPECT_EQ(Occurrences(deux, QStringLiteral("<div id=Q2QLSoc7Q2Q")), 2);
}

TEST_F(PagesTelephone, LesEvenementsMontrentLeurEtatParLesJoursSeulement) {
  // An event's state comes from comparing days, not hours. Due on the 20th and created on the
  // 13th, it gets the reminder picture. Due at 18:00 and created at 09:00 on the same day, it gets
  // none. A detail ending in "Tâche exécutée" gets the done picture whatever the dates. A time of
  // midnight is left off the date, and 1 January 2030 is shown as "Tâche à faire" instead of a
  // date.
  struct Cas {
    const char* le;
    const char* cree;
    const char* detail;
    const char* image;  // nullptr: no state picture
    const char* date;
  };
  const Cas cas[] = {
      {"2024-03-20 10:00:00", "2024-03-13 09:00:00", "Rappeler le client", "rapsmall.png", "20/03/2024 10:00:00"},
      {"2024-03-20 00:00:00", "2024-03-13 09:00:00", "Devis - Tâche exécutée", "faitsmall.png", "20/03/2024"},
      {"2024-03-13 18:00:00", "2024-03-13 09:00:00", "Appel", nullptr, "13/03/2024 18:00:00"},
      {"2030-01-01 00:00:00", "2024-03-13 09:00:00", "Tâche", "rapsmall.png", "Tâche à faire"},
  };
  for (const Cas& c : cas) {
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements")));
    Inserer(QStringLiteral("Evenements"), {{QStringLiteral("DateEvenement"), QString::fromUtf8(c.le)},
                                           {QStringLiteral("DateCreationEvt"), QString::fromUtf8(c.cree)},
                                           {QStringLiteral("Utilisateur"), QStringLiteral("Dupont")},
                                           {QStringLiteral("Detail"), QString::fromUtf8(c.detail)}});
    const QString page = remote::RendreListeEvenements({QStringLiteral("SELECT * FROM Evenements"), {}},
                                                       QStringLiteral("Historique"), 0);
    for (const char* image : {"rapsmall.png", "faitsmall.png"}) {
      // Compares presence with expectation for both pictures, so a row must show its own picture
      // and not the other one. When image is null the right-hand side is false for both, and
      // neither may appear.
      EXPECT_EQ(page.contains(QLatin1String(image)), c.image && QLatin1String(image) == QLatin1String(c.image)) << c.detail;
    }
    const bool gris = c.image && QLatin1String(c.image) == QLatin1String("faitsmall.png");
    EXPECT_EQ(page.contains(QStringLiteral("<font face=arial color=#C0C0C0 size=4>")), gris) << c.detail;
    // The searched text runs from the opening b tag through the user to the closing one. For the
    // midnight case this also proves that no "00:00:00" follows the date.
    EXPECT_TRUE(page.contains(QStringLiteral("<b>") + QString::fromUtf8(c.date) + QStringLiteral(" Utilisateur : Dupont</b>")))
        << c.detail << "\n" << qPrintable(page);
  }
  ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements")));
  // Twenty events dated 1 to 20 March, read newest first. The page keeps 15, so the 20th down to
  // the 6th remain and the 5th is the first one cut. Unlike the company list, this one is cut
  // without a notice.
  for (int i = 0; i < 20; ++i) {
    Inserer(QStringLiteral("Evenements"), {{QStringLiteral("DateEvenement"), QStringLiteral("2024-03-%1 10:00:00").arg(i + 1, 2, 10, QLatin1Char('0'))},
                                           {QStringLiteral("Detail"), QStringLiteral("E%1").arg(i)}});
  }
  const QString vingt = remote::RendreListeEvenements(
      {QStringLiteral("SELECT * FROM Evenements ORDER BY DateEvenement DESC"), {}}, QStringLiteral("H"), 0);
  EXPECT_EQ(Occurrences(vingt, QStringLiteral("&Societe=reqevt")), 15);
  EXPECT_TRUE(vingt.contains(QStringLiteral("20/03/2024"))) << "the newest first";
  EXPECT_FALSE(vingt.contains(QStringLiteral("05/03/2024 10")));
  EXPECT_FALSE(vingt.contains(QStringLiteral("Résultat limité")));
}

// Seven invoices are stored and five are shown. This function takes no title and no fold flag: its
// block comes out folded. The amount uses a decimal comma without padding, so 1200.5 reads
// "1200,5", and a company with no documents gives an empty string.
TEST_F(PagesTelephone, LesDocumentsFinanciersSontCinqAuPlusEtToujoursPlies) {
  const qint64 soc = Societe(QStringLiteral("Acme"));
  for (int i = 0; i < 7; ++i) {
    Inserer(QStringLiteral("Finance"), {{QStringLiteral("NumSoc"), soc},
                                        {QStringLiteral("TypeDocument"), QStringLiteral("Facture")},
                                        {QStringLiteral("DateCreation"), QStringLiteral("2024-03-01 00:00:00")},
                                        {QStringLiteral("Article1"), QStringLiteral("Conseil")},
                                        {QStringLiteral("TotalTTC"), 1200.5}});
  }
  const QString page = remote::RendreListeFinances({QStringLiteral("SELECT * FROM Finance WHERE NumSoc = ?"), {soc}});
  EXPECT_EQ(Occurrences(page, QStringLiteral("&Societe=reqfin")), 5);
  EXPECT_TRUE(page.contains(QStringLiteral("<div id=Q2QLFinQ2Q style=Q2Qdisplay:none;Q2Q>")));
  EXPECT_TRUE(page.contains(QStringLiteral("Montant  1200,5 Eur TTC<br>")));
  EXPECT_TRUE(page.contains(QStringLiteral("Créé  le 01/03/2024 par : ")));
  EXPECT_EQ(remote::RendreListeFinances({QStringLiteral("SELECT * FROM Finance WHERE NumSoc = ?"), {soc + 1}}), QString());
}

TEST_F(PagesTelephone, LesPiecesJointesSontListeesParOrdreAlphabetique) {
  // Attachments are looked up by company number in the folder PJ/S followed by that number, here
  // S12 for company 12.
  const QString pj = dossier + QStringLiteral("/PJ/S12");
  ASSERT_TRUE(QDir().mkpath(pj));
  // The files are created out of order, b before a, so that the order on the page has to come from
  // sorting. Their sizes show that kilobytes are truncated: 1999 bytes read "1 Ko" and 999 bytes
  // "0 Ko", where rounding would give 2 and 1.
  Ecrire(pj + QStringLiteral("/b-devis.pdf"), QByteArray(1999, 'x'));
  Ecrire(pj + QStringLiteral("/a-note.txt"), QByteArray(999, 'x'));
  Ecrire(pj + QStringLiteral("/image001.png"), QByteArray(10, 'x'));
  Ecrire(pj + QStringLiteral("/.cache"), QByteArray(10, 'x'));
  const QString page = remote::RendreListePiecesJointes(12);
  const qsizetype a = page.indexOf(QStringLiteral("a-note.txt"));
  const qsizetype b = page.indexOf(QStringLiteral("b-devis.pdf"));
  ASSERT_GE(a, 0);
  EXPECT_GT(b, a);
  EXPECT_TRUE(page.contains(QStringLiteral(" - 0 Ko</font>")));
  EXPECT_TRUE(page.contains(QStringLiteral(" - 1 Ko</font>")));
  // image001.png is left out because of its name and not its extension: Zèbre.png is listed in the
  // next test. Names starting with a dot are hidden too.
  EXPECT_FALSE(page.contains(QStringLiteral("image001")));
  EXPECT_FALSE(page.contains(QStringLiteral(".cache")));
  EXPECT_TRUE(page.endsWith(QStringLiteral("</table>\r\n</div><br>\r\n")));

  // Three neighbouring cases that end differently. A folder holding nothing but a skipped image
  // still gives the heading and an empty table. A folder with no files at all, and a folder that
  // does not exist, both give an empty string.
  const QString images = dossier + QStringLiteral("/PJ/S13");
  ASSERT_TRUE(QDir().mkpath(images));
  Ecrire(images + QStringLiteral("/image002.jpg"), "x");
  EXPECT_EQ(remote::RendreListePiecesJointes(13),
            QStringLiteral("<img src=listedoc.png width=290 onClick=Q2QAfficher(Q1QLDocQ1Q)Q2Q>\r\n<div id=Q2QLDocQ2Q "
                           "style=Q2Qdisplay:none;Q2Q>\r\n<table width=100% cellspacing=5 cellpadding=3>\r\n</table>\r\n"
                           "</div><br>\r\n"));
  ASSERT_TRUE(QDir().mkpath(dossier + QStringLiteral("/PJ/S14")));
  EXPECT_EQ(remote::RendreListePiecesJointes(14), QString());
  EXPECT_EQ(remote::RendreListePiecesJointes(15), QString());
}

// Sorted as French text, and only the company's own regular files: a link
// in its folder, to a file of the server or to another folder, is not
// followed; nor is a company folder that is itself a link.
TEST_F(PagesTelephone, LesPiecesJointesSontLesFichiersDuDossierEnOrdreFrancais) {
  const QString pj = dossier + QStringLiteral("/PJ/S20");
  const QString ailleurs = dossier + QStringLiteral("/ailleurs");
  ASSERT_TRUE(QDir().mkpath(pj));
  ASSERT_TRUE(QDir().mkpath(ailleurs + QStringLiteral("/sous")));
  Ecrire(ailleurs + QStringLiteral("/secret.txt"), "x");
  // Names chosen so that a plain character order would fail. That order puts capitals first
  // ("Q2Q", "Zèbre"), then "avenant 10" before "avenant 9", and "Écart" last. The expected order
  // reads the digits as a number, files É under E and ignores case.
  for (const char* nom : {"Q2Q rapport.txt", "l'offre.doc", "Écart.xls", "avenant 10.pdf", "avenant 9.pdf", "Zèbre.png"})
    Ecrire(pj + u'/' + QString::fromUtf8(nom), "x");
  ASSERT_TRUE(QFile::link(ailleurs + QStringLiteral("/secret.txt"), pj + QStringLiteral("/lien.txt")));
  ASSERT_TRUE(QFile::link(ailleurs + QStringLiteral("/sous"), pj + QStringLiteral("/dossier-lie")));
  const QString page = remote::RendreListePiecesJointes(20);
  QStringList vus;
  // Captures the file names in page order, from the text between the grey font tag and the line
  // break. The pattern stops at the first "<", so it relies on names being escaped, and it has to
  // follow any change to that markup.
  static const QRegularExpression nom(QStringLiteral("color=#404040>([^<]*)<br></font>"));
  for (auto it = nom.globalMatch(page); it.hasNext();) vus << it.next().captured(1);
  // A Q that belongs to a quote marker in a file name is written as the entity &#81;. The name
  // still reads "Q2Q rapport.txt" on the phone, but the later marker replacement finds nothing to
  // turn into a quote.
  EXPECT_EQ(vus, (QStringList{QStringLiteral("avenant 9.pdf"), QStringLiteral("avenant 10.pdf"), QStringLiteral("Écart.xls"),
                              QStringLiteral("l'offre.doc"), QStringLiteral("&#81;2&#81; rapport.txt"),
                              QStringLiteral("Zèbre.png")}))
      << qPrintable(page);
  EXPECT_FALSE(page.contains(QStringLiteral("lien.txt")));
  EXPECT_FALSE(page.contains(QStringLiteral("secret")));

  // The link leads to a folder that does contain secret.txt, so the empty result comes from
  // refusing the link and not from an empty folder.
  ASSERT_TRUE(QFile::link(ailleurs, dossier + QStringLiteral("/PJ/S21")));
  EXPECT_EQ(remote::RendreListePiecesJointes(21), QString());
}

// ---------------------------------------------------------------- company

TEST_F(PagesTelephone, LaPageSocieteMontreSesLiensEnImagesEtSesChampsRemplis) {
  // Labels of the free fields, matched by position: the first names Free1, the fifth Free5.
  // Secteur and Score are shown with their values. Vide is dropped because Free2 holds blanks, and
  // Négatif because Free6 is below zero. The list lives in the FormRemote singleton, so it must be
  // set before the page is rendered.
  FormRemote::Instance().LibFree = {QStringLiteral("Secteur"), QStringLiteral("Vide"), QString(), QString(),
                                    QStringLiteral("Score"), QStringLiteral("Négatif")};
  const qint64 soc = Societe(QStringLiteral("Acme"), {{QStringLiteral("Telephone"), QStringLiteral("0123456789")},
                                                      {QStringLiteral("Email"), QStringLiteral(" contact@acme.fr ")},
                                                      {QStringLiteral("SiteWeb"), QStringLiteral("www.acme.fr/accueil")},
                                                      {QStringLiteral("Adresse1"), QStringLiteral("12 rue de la Paix")},
                                                      {QStringLiteral("CP"), QStringLiteral("75002")},
                                                      {QStringLiteral("Ville"), QStringLiteral("Paris")},
                                                      {QStringLiteral("Free1"), QStringLiteral("Industrie")},
                                                      {QStringLiteral("Free2"), QStringLiteral("   ")},
                                                      {QStringLiteral("Free5"), 4.5},
                                                      {QStringLiteral("Free6"), -2.0},
                                                      {QStringLiteral("Effectif"), 0},
                                                      {QStringLiteral("CA"), 0.0},
                                                      {QStringLiteral("DateCreation"), QStringLiteral("2020-01-15 00:00:00")}});
  const QString page = remote::RendrePageSociete(soc);
  EXPECT_TRUE(page.contains(QStringLiteral("<a href=Q2Qtel:0123456789Q2Q><img src=tel.png width=60 vspace=3></a>")))
      << qPrintable(page);
  EXPECT_TRUE(page.contains(QStringLiteral("<a href=Q2Qmailto:contact%40acme.frQ2Q><img src=mail.png")));
  EXPECT_TRUE(page.contains(QStringLiteral("<a href=Q2Qhttp://www.acme.fr/accueilQ2Q target=Q2Q_PARENTQ2Q>")));
  // Phone number and e-mail are reachable through their picture links and must not be repeated as
  // visible text.
  EXPECT_FALSE(page.contains(QStringLiteral(">0123456789<")));
  EXPECT_FALSE(page.contains(QStringLiteral(">contact@acme.fr")));
  // The map link starts with the AdresseCartes setting forced in SetUp. The query joins street,
  // postal code and town in small letters with "+" for blanks: "12 rue de la Paix", "75002" and
  // "Paris" become "12+rue+de+la+paix+75002+paris".
  EXPECT_TRUE(page.contains(QStringLiteral("https://cartes.example/maps?q=12+rue+de+la+paix+75002+parisQ2Q")));
  EXPECT_TRUE(page.contains(QStringLiteral("12 rue de la Paix<br>75002 Paris")));
  EXPECT_TRUE(page.contains(QStringLiteral("<b>Secteur : </b></font>Industrie<br>")));
  EXPECT_TRUE(page.contains(QStringLiteral("<b>Score : </b></font>4,5<br>")));
  // Labels that must vanish together with their value: the blank and the negative free field, the
  // headcount and turnover stored as zero, and the Siret that was not stored.
  for (const char* absent : {"Vide", "Négatif", "Effectif", "<b>CA </b>", "Siret"}) {
    EXPECT_FALSE(page.contains(QString::fromUtf8(absent))) << absent;
  }
  EXPECT_TRUE(page.contains(QStringLiteral("Date intégration : 15/01/2020<br>")));
  // Rendering a company page has a side effect: it leaves the company's name in
  // FormRemote::LibSoc. The end of the test relies on this too.
  EXPECT_EQ(FormRemote::Instance().LibSoc, QStringLiteral("Acme"));

  // Without a postal code: no address table, no map.
  const qint64 sansCp = Societe(QStringLiteral("Beta"), {{QStringLiteral("Adresse1"), QStringLiteral("1 rue")},
                                                         {QStringLiteral("Effectif"), 12},
                                                         {QStringLiteral("CA"), 1500.25}});
  const QString beta = remote::RendrePageSociete(sansCp);
  // The postal code decides for the whole address. Although Adresse1 is filled, the street is not
  // shown either.
  EXPECT_FALSE(beta.contains(QStringLiteral("maps?q=")));
  EXPECT_FALSE(beta.contains(QStringLiteral("1 rue")));
  EXPECT_TRUE(beta.contains(QStringLiteral("<b>Effectif</b></font> 12<br>")));
  EXPECT_TRUE(beta.contains(QStringLiteral("<b>CA </b></font> 1500,25<br>")));

  // An unknown number gives an empty string from both functions and leaves LibSoc alone, so it
  // still holds the name of the last company rendered.
  EXPECT_EQ(remote::RendrePageSociete(9999), QString());
  EXPECT_EQ(remote::RendreEnteteSociete(9999), QString());
  EXPECT_EQ(FormRemote::Instance().LibSoc, QStringLiteral("Beta"));
}

TEST_F(PagesTelephone, LEnteteSocieteEcritSaLigneAdresse2VideEtSesContactsPlies) {
  const qint64 soc = Societe(QStringLiteral("Acme"), {{QStringLiteral("Adresse1"), QStringLiteral("12 rue")},
                                                      {QStringLiteral("CP"), QStringLiteral("75002")},
                                                      {QStringLiteral("Ville"), QStringLiteral("Paris")}});
  const QString sansContact = remote::RendreEnteteSociete(soc);
  // No Adresse2 is stored, yet the header keeps an empty line for it, hence the two breaks in a
  // row. The full company page above puts the town straight after the street.
  EXPECT_TRUE(sansContact.contains(QStringLiteral("12 rue<br><br>75002 Paris<br>")));
  // With no contacts the header ends at its address table. Once a contact exists, the folded
  // contact list appears.
  EXPECT_TRUE(sansContact.endsWith(QStringLiteral("75002 Paris<br></td></tr></table>\r\n")));
  EXPECT_TRUE(sansContact.contains(QStringLiteral("&Societe=reqsoc") + QString::number(soc) + QStringLiteral("Q1QQ2Q")));
  Inserer(QStringLiteral("Contacts"), {{QStringLiteral("NumSoc"), soc}, {QStringLiteral("Nom"), QStringLiteral("Martin")}});
  const QString avec = remote::RendreEnteteSociete(soc);
  EXPECT_TRUE(avec.contains(QStringLiteral("Contacts de la société")));
  EXPECT_TRUE(avec.contains(QStringLiteral("<div id=Q2QLIndQ2Q style=Q2Qdisplay:none;Q2Q>")));
}

// ---------------------------------------------------------------- contact, message

TEST_F(PagesTelephone, LaPageContactMontreSesNumerosSonSmsEtSesRemarques) {
  const qint64 soc = Societe(QStringLiteral("Acme"));
  // A contact with both numbers and no e-mail. The mobile is used for the call button and the SMS
  // links, while the landline keeps its own tel: line. The mail button stays, with an empty
  // mailto:, but the e-mail section is gone.
  const qint64 complet = Inserer(QStringLiteral("Contacts"), {{QStringLiteral("NumSoc"), soc},
                                                              {QStringLiteral("Nom"), QStringLiteral("Martin")},
                                                              {QStringLiteral("Prenom"), QStringLiteral("jean-paul marie")},
                                                              {QStringLiteral("Telephone"), QStringLiteral("0123456789")},
                                                              {QStringLiteral("Mobile"), QStringLiteral("0611223344")},
                                                              {QStringLiteral("Remarques"), QStringLiteral("Client;Rappeler lundi")}});
  const QString page = remote::RendrePageContact(complet);
  EXPECT_TRUE(page.contains(QStringLiteral("<a href=Q2Qtel:0611223344Q2Q><img src=tel.png")));
  EXPECT_TRUE(page.contains(QStringLiteral("<a href=Q2Qmailto:Q2Q><img src=mail.png")));
  EXPECT_FALSE(page.contains(QStringLiteral("Adresse Email")));
  EXPECT_TRUE(page.contains(QStringLiteral("Téléhone fixe<br><a href=Q2Qtel:0123456789Q2Q>01 23 45 67 89</a>")));
  EXPECT_TRUE(page.contains(QStringLiteral("Mobile<br><a href=Q2Qtel:0611223344Q2Q>06 11 22 33 44</a>")));
  EXPECT_TRUE(page.contains(QStringLiteral("Texto<br><a href=Q2Qsms:0611223344Q2Q>Envoyer un SMS</a>")));
  EXPECT_TRUE(page.contains(QStringLiteral("<a href=Q2Qsms:0611223344Q2Q><img src=sms.png")));
  // The surname is put in capitals. In the first name, a capital follows a blank but not a hyphen:
  // "jean-paul marie" becomes "Jean-paul Marie".
  EXPECT_TRUE(page.contains(QStringLiteral("Jean-paul Marie MARTIN</font>"))) << qPrintable(page);
  // Remarks are shown from the semicolon onwards, the semicolon included; "Client" before it does
  // not appear in this block.
  EXPECT_TRUE(page.contains(QStringLiteral("<font face=arial size=3 color=#10A010>;Rappeler lundi</font>")));
  EXPECT_TRUE(page.contains(QStringLiteral("Concerne la société")));
  EXPECT_TRUE(page.endsWith(QStringLiteral("<img src=hom.png width=60></a>\r\n")));

  // Which remarks appear at all. "1234;67" is not shown and "12345;78" is, so these two cases hold
  // the limit in place. A text without a semicolon stays hidden even when it is long.
  struct Cas {
    const char* remarques;
    bool montrees;
  };
  for (const Cas c : {Cas{"a;b", false}, Cas{"1234;67", false}, Cas{"12345;78", true}, Cas{"pas de point virgule", false}}) {
    const qint64 n = Inserer(QStringLiteral("Contacts"), {{QStringLiteral("Nom"), QStringLiteral("X")},
                                                          {QStringLiteral("Remarques"), QString::fromUtf8(c.remarques)}});
    const QString p = remote::RendrePageContact(n);
    EXPECT_EQ(p.contains(QStringLiteral("color=#10A010")), c.montrees) << c.remarques;
    EXPECT_FALSE(p.contains(QStringLiteral("Concerne la société")));
  }
  EXPECT_EQ(remote::RendrePageContact(9999), QString());
}

TEST_F(PagesTelephone, LeCorpsDUnMessageEstNettoyeSansPerdreSonDernierMot) {
  // Raw body and cleaned text. "RE:" in capitals is removed but "Re:" stays, and a run of line
  // breaks becomes a single one. Numbers in brackets, underscores and backslashes disappear. A
  // word is cut to 30 characters, counted before escaping: the script example is 34 characters
  // long once escaped and is still whole. The last word is kept and followed by a blank, like the
  // others.
  struct Cas {
    const char* brut;
    const char* attendu;
  };
  const Cas cas[] = {
      {"RE: Bonjour", " Bonjour "},
      {"Re: Bonjour", "Re: Bonjour "},
      {"un\r\n\r\n\r\n\r\ndeux", "un <br>deux "},
      {"fin sans saut", "fin sans saut "},
      {"l 'offre (1) et (2) mot_clé c\\est", "l'offre et motclé cest "},
      {"voir https://www.exemple-de-site-tres-long.fr/chemin/vers/la/page.html",
       "voir https://www.exemple-de-site-tr "},
      {"<script>alert(2)</script> Q2Q", "&lt;script&gt;alert&lt;/script&gt; &#81;2&#81; "},
  };
  for (const Cas& c : cas) EXPECT_EQ(remote::NettoyerCorpsMessage(QString::fromUtf8(c.brut)), QString::fromUtf8(c.attendu)) << c.brut;
}

TEST_F(PagesTelephone, LaPageMessageEtSonAdresseDeReponse) {
  const qint64 soc = Societe(QStringLiteral("Acme"));
  const qint64 n = Inserer(QStringLiteral("Messages"), {{QStringLiteral("NumSoc"), soc},
                                                        {QStringLiteral("Sujet"), QStringLiteral("Devis & délai ?")},
                                                        {QStringLiteral("Contenu"), QStringLiteral("Bonjour\r\nMerci")},
                                                        {QStringLiteral("nomExpediteur"), QStringLiteral("Paul")},
                                                        {QStringLiteral("EmailExpediteur"), QStringLiteral("paul@x.fr")},
                                                        {QStringLiteral("DateHeure"), QStringLiteral("2024-03-05 14:30:00")}});
  const QString page = remote::RendrePageMessage(n);
  EXPECT_TRUE(page.contains(QStringLiteral("<b>De : Paul<br>")));
  EXPECT_TRUE(page.contains(QStringLiteral("Le : 05/03/2024 14:30:00</b><hr>Bonjour <br>Merci ")));
  EXPECT_TRUE(page.contains(QStringLiteral("Concerne la société")));
  // Picks the reply link by the picture that follows it. The address part stops at the first Q,
  // the start of the closing marker, so the sender and subject used here must not contain a
  // capital Q.
  const QRegularExpression reponse(QStringLiteral("<a href=Q2Q(mailto:[^Q]*)Q2Q><img src=rep.png"));
  const QRegularExpressionMatch m = reponse.match(page);
  ASSERT_TRUE(m.hasMatch()) << qPrintable(page);
  const QUrl url(m.captured(1));
  EXPECT_EQ(url.path(QUrl::FullyDecoded), QStringLiteral("paul@x.fr"));
  // Takes what follows "subject=" and decodes it, which must give "Re:" joined to the stored
  // subject, with its ampersand, accent and question mark intact.
  EXPECT_EQ(QUrl::fromPercentEncoding(m.captured(1).section(QStringLiteral("subject="), 1).toLatin1()),
            QStringLiteral("Re:Devis & délai ?"));

  // An unknown message still gives a page, with its title and its back and home buttons, whereas
  // the company, contact and finance pages return an empty string. The parts that need a stored
  // row are missing.
  const QString absent = remote::RendrePageMessage(9999);
  EXPECT_TRUE(absent.contains(QStringLiteral("Détail du message")));
  EXPECT_TRUE(absent.contains(QStringLiteral("ret.png")));
  EXPECT_TRUE(absent.contains(QStringLiteral("hom.png")));
  for (const char* sans : {"De : ", "rep.png", "Concerne"}) EXPECT_FALSE(absent.contains(QLatin1String(sans))) << sans;
}

// ---------------------------------------------------------------- finance

TEST_F(PagesTelephone, LaPageFinanceMontreSesLignesNonNullesEtSonReglement) {
  const qint64 soc = Societe(QStringLiteral("Acme"));
  const qint64 avecSoc = Inserer(QStringLiteral("Finance"), {{QStringLiteral("NumSoc"), soc},
                                                             {QStringLiteral("TypeDocument"), QStringLiteral("Facture")},
                                                             {QStringLiteral("Article1"), QStringLiteral("Ligne un")},
                                                             {QStringLiteral("Montant1"), 100.0},
                                                             {QStringLiteral("Quantite1"), 2.5},
                                                             {QStringLiteral("Article2"), QStringLiteral("Ligne deux")},
                                                             {QStringLiteral("Montant2"), 0.0},
                                                             {QStringLiteral("Article3"), QStringLiteral("Ligne trois")},
                                                             {QStringLiteral("Montant3"), 300.0},
                                                             {QStringLiteral("Article4"), QStringLiteral("Ligne quatre")},
                                                             {QStringLiteral("Article5"), QStringLiteral("Ligne cinq")},
                                                             {QStringLiteral("Montant5"), 50.5},
                                                             {QStringLiteral("Article6"), QStringLiteral("Ligne six")},
                                                             {QStringLiteral("Montant6"), 60.0},
                                                             {QStringLiteral("TotalTTC"), 1200.0},
                                                             {QStringLiteral("MontantRegle"), 1200.0},
                                                             {QStringLiteral("DateReglement"), QStringLiteral("2024-04-01 00:00:00")}});
  const QString page = remote::RendrePageFinance(avecSoc);
  for (const char* montre : {"Ligne un", "Ligne trois", "Ligne cinq"}) EXPECT_TRUE(page.contains(QLatin1String(montre))) << montre;
  for (const char* cache : {"Ligne deux", "Ligne quatre", "Ligne six"}) EXPECT_FALSE(page.contains(QLatin1String(cache))) << cache;
  // Three number formats side by side: the quantity keeps the decimals it needs (2,5), line
  // amounts and totals have two (100,00), and the settled amount below is written bare (1200). A
  // discount that was not stored reads 0,00.
  EXPECT_TRUE(page.contains(QStringLiteral("<td align=right>2,5</td><td align=right>100,00</td>")));
  EXPECT_TRUE(page.contains(QStringLiteral("Total TTC</td><td align=right><b>1200,00</b>")));
  EXPECT_TRUE(page.contains(QStringLiteral("Remise</td><td align=right>0,00</td>")));
  EXPECT_TRUE(page.contains(QStringLiteral("Montant réglé : </td><td colspan=2 align=right>1200</td>")));
  EXPECT_TRUE(page.contains(QStringLiteral("Date règlement : </td><td colspan=2 align=right>01/04/2024</td>")));
  EXPECT_TRUE(page.contains(QStringLiteral("Concerne la société")));

  // A quote without company or settlement: both sections disappear, and the table is followed
  // directly by the rule and the back button.
  const qint64 sansSoc = Inserer(QStringLiteral("Finance"), {{QStringLiteral("TypeDocument"), QStringLiteral("Devis")}});
  const QString devis = remote::RendrePageFinance(sansSoc);
  EXPECT_FALSE(devis.contains(QStringLiteral("Concerne")));
  EXPECT_FALSE(devis.contains(QStringLiteral("Montant réglé")));
  EXPECT_TRUE(devis.contains(QStringLiteral("</table><br><HR><img src=ret.png")));
  EXPECT_EQ(remote::RendrePageFinance(9999), QString());
}

// ---------------------------------------------------------------- calendar

// The cell of an hour row and a day column (1 Monday .. 7 Sunday).
QString Cellule(const QString& page, int heure, int jour) {
  const QString debut = QStringLiteral("<tr><td align=center bgcolor=#F0F0F0><font size=2>%1H00</font></td>")
                            .arg(heure, 2, 10, QLatin1Char('0'));
  // Finds the row by its complete hour cell, such as "08H00". An hour outside the grid has no such
  // cell and gives an empty string.
  const qsizetype ligne = page.indexOf(debut);
  if (ligne < 0) return QString();
  const QString rangee = page.mid(ligne + debut.size(), page.indexOf(QStringLiteral("</tr>"), ligne) - ligne - debut.size());
  // Splitting on the closing tag leaves each piece with its opening tag but without "</td>", which
  // is why the expected cells below have no closing tag. A day past the last cell gives an empty
  // string; jour must be at least 1, since the list is read at jour - 1.
  QStringList cellules = rangee.split(QStringLiteral("</td>"), Qt::SkipEmptyParts);
  return jour <= cellules.size() ? cellules.at(jour - 1) : QString();
}

TEST_F(PagesTelephone, LeCalendrierPlaceLesEvenementsDeLaSemaine) {
  const qint64 soc = Societe(QStringLiteral("Boulangerie Martin"));
  const qint64 petite = Societe(QStringLiteral("Axe"));
  // Adds an event created on 1 March, so that its date differs from its creation date. An event
  // whose two dates are equal counts as history and is kept out of the calendar.
  const auto evenement = [&](const QString& le, const QString& detail, qint64 numSoc, const QString& util = QStringLiteral("Dupont")) {
    return Inserer(QStringLiteral("Evenements"), {{QStringLiteral("DateEvenement"), le},
                                                  {QStringLiteral("DateCreationEvt"), QStringLiteral("2024-03-01 08:00:00")},
                                                  {QStringLiteral("Utilisateur"), util},
                                                  {QStringLiteral("NumSoc"), numSoc},
                                                  {QStringLiteral("Detail"), detail}});
  };
  // The grid runs from 8 to 19, and hours outside it are brought to the nearest end: 07:30 is
  // expected in row 8 and 21:00 in row 19. The cell shows the first five letters of the company,
  // "Boula", or the whole name if it is shorter, as for "Axe".
  evenement(QStringLiteral("2024-03-11 07:30:00"), QStringLiteral("Rendez-vous chez le client"), soc);  // Monday
  evenement(QStringLiteral("2024-03-12 21:00:00"), QStringLiteral("Appel"), petite);                  // Tuesday
  const qint64 fait = evenement(QStringLiteral("2024-03-13 09:00:00"), QStringLiteral("Réunion - Tâche exécutée"), soc);
  QList<qint64> dix;
  // Five events at the same hour on Thursday. An event that finds its cell taken moves down, but
  // by three rows at most. The first four reach rows 10, 11, 12 and 13, then the fifth also ends
  // in row 13 and replaces the fourth, which is missing from the page altogether.
  for (int i = 0; i < 5; ++i) dix << evenement(QStringLiteral("2024-03-14 10:00:00"), QStringLiteral("Note %1").arg(i), 0);
  evenement(QStringLiteral("2024-03-15 19:00:00"), QStringLiteral("Premier"), 0);
  // Row 19 is the last, so the second event at that hour has nowhere to move and takes the cell
  // over from the first.
  const qint64 second19 = evenement(QStringLiteral("2024-03-15 19:30:00"), QStringLiteral("Second"), 0);
  evenement(QStringLiteral("2024-03-18 10:00:00"), QStringLiteral("Semaine suivante"), soc);
  evenement(QStringLiteral("2024-03-12 10:00:00"), QStringLiteral("Autre"), soc, QStringLiteral("Durand"));
  // A history entry: its date is its creation date.
  Inserer(QStringLiteral("Evenements"), {{QStringLiteral("DateEvenement"), QStringLiteral("2024-03-12 15:00:00")},
                                         {QStringLiteral("DateCreationEvt"), QStringLiteral("2024-03-12 15:00:00")},
                                         {QStringLiteral("Utilisateur"), QStringLiteral("Dupont")}});

  const QString page = remote::RendreCalendrier(QDateTime(QDate(2024, 3, 13), QTime(9, 0)), QStringLiteral("Dupont"));
  EXPECT_TRUE(Cellule(page, 8, 1).contains(QStringLiteral("Boula</font>"))) << qPrintable(Cellule(page, 8, 1));
  EXPECT_TRUE(Cellule(page, 19, 2).contains(QStringLiteral(">Axe</font>")));
  EXPECT_TRUE(Cellule(page, 9, 3).startsWith(QStringLiteral("<td bgcolor=#C0C0C0 onClick=")));
  // The closing markers are part of the searched text, as is the 'Q' added after the number in the
  // checks below. Without them, event 1 would also be found in the link of event 12.
  EXPECT_TRUE(Cellule(page, 9, 3).contains(QStringLiteral("&Societe=reqevt") + QString::number(fait) + QStringLiteral("Q1QQ2Q")));
  for (int h = 10; h <= 12; ++h) EXPECT_TRUE(Cellule(page, h, 4).contains(QStringLiteral("reqevt") + QString::number(dix.at(h - 10)) + u'Q')) << h;
  EXPECT_TRUE(Cellule(page, 13, 4).contains(QStringLiteral("reqevt") + QString::number(dix.at(4)) + u'Q'));
  EXPECT_FALSE(page.contains(QStringLiteral("reqevt") + QString::number(dix.at(3)) + u'Q'));
  EXPECT_TRUE(Cellule(page, 19, 5).contains(QStringLiteral("reqevt") + QString::number(second19) + u'Q'));
  // The history entry inserted above would have filled this cell; it must be blank instead. Blank
  // weekday cells are white, and Saturday and Sunday cells have their own colour.
  EXPECT_EQ(Cellule(page, 15, 2), QStringLiteral("<td bgcolor=#FFFFFF>&nbsp;"));
  EXPECT_EQ(Cellule(page, 8, 6), QStringLiteral("<td bgcolor=#C3D9EA>&nbsp;"));
  EXPECT_EQ(Cellule(page, 19, 7), QStringLiteral("<td bgcolor=#C3D9EA>&nbsp;"));
  EXPECT_FALSE(page.contains(QStringLiteral("Semaine suivante")));
  // The two arrows move the requested date by seven days each way, from 13 March to the 6th and
  // the 20th, and keep the user in the link.
  EXPECT_TRUE(page.contains(QStringLiteral("&autre=1&util=Dupont&Societe=reqcal|06/03/2024Q1QQ2Q><img src=ret.png")));
  EXPECT_TRUE(page.contains(QStringLiteral("&autre=1&util=Dupont&Societe=reqcal|20/03/2024Q1QQ2Q><img src=for.png")));
  EXPECT_TRUE(page.contains(QStringLiteral("Semaine du<br>11/03/2024<br>17/03/2024</font>")));
  EXPECT_TRUE(page.contains(QStringLiteral("Calendrier planning de Dupont")));

  // A Sunday shows the week that starts the next day.
  const QString dimanche = remote::RendreCalendrier(QDateTime(QDate(2024, 3, 17), QTime(12, 0)), QStringLiteral("Dupont"));
  // Sunday 17 March opens the week of the 18th, where the event that was out of range above now
  // appears on Monday at 10. The back arrow leads to 10 March, itself a Sunday, and by the same
  // rule that date shows the week of the 11th.
  EXPECT_TRUE(dimanche.contains(QStringLiteral("Semaine du<br>18/03/2024<br>24/03/2024")));
  EXPECT_TRUE(Cellule(dimanche, 10, 1).contains(QStringLiteral("Boula")));
  EXPECT_TRUE(dimanche.contains(QStringLiteral("reqcal|10/03/2024Q1Q")));
  EXPECT_EQ(remote::RendreCalendrier(QDateTime(QDate(2024, 3, 13), QTime(9, 0)), QString()), QString());
}

TEST_F(PagesTelephone, LesCouleursDuCalendrierSuiventLeType) {
  // The background of a cell follows the kind of event read from its detail text, with a default
  // for what matches no kind. The event is placed on Tuesday at 10, so the colour is read from
  // cell (10, 2). The type name is fetched only to make a failure easier to read.
  struct Cas {
    const char* detail;
    const char* couleur;
  };
  const Cas cas[] = {{"Rendez-vous avec M. Martin", "#10A010"},
                     {"Appel de M. Martin", "#3030C0"},
                     {"Facture payée", "#A01010"},
                     {"Envoi e-mail de relance", "#A0A010"},
                     {"Divers", "#303030"}};
  for (const Cas& c : cas) {
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements")));
    Inserer(QStringLiteral("Evenements"), {{QStringLiteral("DateEvenement"), QStringLiteral("2024-03-12 10:00:00")},
                                           {QStringLiteral("DateCreationEvt"), QStringLiteral("2024-03-01 08:00:00")},
                                           {QStringLiteral("Utilisateur"), QStringLiteral("Dupont")},
                                           {QStringLiteral("Detail"), QString::fromUtf8(c.detail)}});
    const QString type = remote::TypeEvenement(QString::fromUtf8(c.detail));
    const QString page = remote::RendreCalendrier(QDateTime(QDate(2024, 3, 13), QTime(9, 0)), QStringLiteral("Dupont"));
    EXPECT_TRUE(Cellule(page, 10, 2).startsWith(QStringLiteral("<td bgcolor=") + QLatin1String(c.couleur)))
        << c.detail << " (" << qPrintable(type) << ") " << qPrintable(Cellule(page, 10, 2));
  }
}

// A week full of awkward rows, against the page written out once: every
// character of the calendar stays as it was (accents, markup and quote
// markers in names, a user with blanks and an apostrophe, four events at
// one hour, midnight, dates without a time or unreadable, no company).
TEST_F(PagesTelephone, LeCalendrierDUneSemaineChargeeGardeChaqueCaractere) {
  const QString util = QStringLiteral("Hélène d'Arc «Nord»");
  const qint64 balises = Societe(QStringLiteral("<b>A&B</b> \"Q2Q\" O'Neil"));
  const qint64 epi = Societe(QStringLiteral("L'Épi d'Or"));
  // An emoji outside the basic plane, given as UTF-8 bytes. In a QString it takes two units, so it
  // shows what shortening a company name does to such a character.
  const qint64 sourire = Societe(QString::fromUtf8("\xF0\x9F\x98\x80" "Sourire"));
  const qint64 courte = Societe(QStringLiteral("Axe"));
  // Created and then deleted, so that an event can refer to a company number with no row behind
  // it.
  const qint64 disparue = Societe(QStringLiteral("Disparue"));
  ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Societes WHERE Num = ?"), {disparue}));
  struct Ligne {
    const char* le;
    const char* detail;  // nullptr: NULL
    qint64 numSoc;
  };
  // Calendar links contain event numbers, and those follow the order of insertion. Adding,
  // removing or moving a row, here or among the companies above, can change the expected page even
  // if the new row itself is not shown. Five rows fall between 10:00 and 10:40 on the 14th, with a
  // null and an empty detail among them.
  const Ligne lignes[] = {
      {"2024-03-11 07:30:00", "Rendez-vous chez « Boulangerie » l'après-midi", balises},
      {"2024-03-11 07:45:00", "Appel de M. Martin", epi},
      {"2024-03-12 21:00:00", "appel de confirmation", courte},
      {"2024-03-12", "Réunion sans heure", epi},
      {"2024-03-12T10:00:00", "Envoi message au client", balises},
      {"2024-03-13 09:00:00", "Réunion - Tâche exécutée", 0},
      {"2024-03-13 25:00:00", "Heure impossible", epi},
      {"2024-03-13 1\xC3\xA9:00:00", "Heure accentuée", epi},
      {"2024-03-14 10:00:00", "Facture payée par virement", epi},
      {"2024-03-14 10:10:00", nullptr, sourire},
      {"2024-03-14 10:20:00", "", balises},
      {"2024-03-14 10:30:00", "(Contact E-mail) réponse à la relance", courte},
      {"2024-03-14 10:40:00", "Devis n° 12 pour la toiture", 0},
      {"2024-03-15 00:00:00", "Divers", courte},
      {"2024-03-15 19:00:00", "Premier", 0},
      {"2024-03-15 19:59:59", "Second", epi},
      {"2024-03-16 19:00:00", "Livraison du colis ", sourire},
      {"2024-03-17 12:00:00", "Réunion de l'équipe", disparue},
      {"2024-03-17 23:59:59", "Rdv tardif", -4},
  };
  for (const Ligne& l : lignes) {
    // A QVariant built from the QString type alone is a null value, which is bound as NULL. An
    // empty detail goes in as an empty text, so the two cases stay distinct in the table.
    Inserer(QStringLiteral("Evenements"),
            {{QStringLiteral("DateEvenement"), QString::fromUtf8(l.le)},
             {QStringLiteral("DateCreationEvt"), QStringLiteral("2024-03-01 08:00:00")},
             {QStringLiteral("Utilisateur"), util},
             {QStringLiteral("NumSoc"), l.numSoc},
             {QStringLiteral("Detail"), l.detail ? QVariant(QString::fromUtf8(l.detail)) : QVariant(QMetaType(QMetaType::QString))}});
  }
  // Another user's event in the same week; its cell must look as if the row did not exist.
  Inserer(QStringLiteral("Evenements"), {{QStringLiteral("DateEvenement"), QStringLiteral("2024-03-12 11:00:00")},
                                         {QStringLiteral("DateCreationEvt"), QStringLiteral("2024-03-01 08:00:00")},
                                         {QStringLiteral("Utilisateur"), QStringLiteral("Dupont")},
                                         {QStringLiteral("Detail"), QStringLiteral("Pas pour elle")}});

  // Opened without the Text flag, so that the line ends are compared as they are stored. The page
  // uses carriage return plus line feed, and a tool that converts line ends in the expected file
  // would make this test fail.
  QFile attendu(QStringLiteral(BRENNIX_DOSSIER_TESTS_REMOTE "/calendrier-semaine-attendu.html"));
  ASSERT_TRUE(attendu.open(QIODevice::ReadOnly));
  const QString page = remote::RendreCalendrier(QDateTime(QDate(2024, 3, 13), QTime(9, 0)), util);
  EXPECT_EQ(page, QString::fromUtf8(attendu.readAll()));
}

// A user's name is written into the heading and into every link of the
// page: a very long one makes the page outgrow the room it starts with, and
// nothing of it may be lost or written twice on the way.
TEST_F(PagesTelephone, UnCalendrierPlusGrandQuePrevuResteEntier) {
  // The name is written six times: once in the heading, in three event links and in two week
  // links. Even unescaped, that is over 18,000 characters, above the 16 × 1024 = 16,384 checked
  // below, and escaping ampersands makes it longer still.
  const QString util = QString(3000, u'&') + QStringLiteral("Qé «x»");
  for (const char* le : {"2024-03-11 10:00:00", "2024-03-12 11:00:00", "2024-03-16 12:00:00"}) {
    Inserer(QStringLiteral("Evenements"), {{QStringLiteral("DateEvenement"), QString::fromLatin1(le)},
                                           {QStringLiteral("DateCreationEvt"), QStringLiteral("2024-03-01 08:00:00")},
                                           {QStringLiteral("Utilisateur"), util},
                                           {QStringLiteral("Detail"), QStringLiteral("Appel")}});
  }
  const QString page = remote::RendreCalendrier(QDateTime(QDate(2024, 3, 13), QTime(9, 0)), util);
  EXPECT_GT(page.size(), 16 * 1024);
  EXPECT_EQ(Occurrences(page, QStringLiteral("Calendrier planning de ") + remote::TexteHtml(util) + QStringLiteral("\r\n<table")), 1);
  EXPECT_EQ(Occurrences(page, QStringLiteral("&util=") + remote::ValeurUrl(util) + QStringLiteral("&Societe=reqevt")), 3);
  EXPECT_EQ(Occurrences(page, QStringLiteral("&autre=1&util=") + remote::ValeurUrl(util) + QStringLiteral("&Societe=reqcal|")), 2);
  EXPECT_EQ(Occurrences(page, QStringLiteral("<tr><td align=center bgcolor=#F0F0F0>")), 12);
  // The counts add up to a full grid of 12 rows by 7 days, 84 cells. Two events fall on weekdays,
  // leaving 60 - 2 = 58 white cells, and one on Saturday, leaving 24 - 1 = 23 weekend cells.
  EXPECT_EQ(Occurrences(page, QStringLiteral("<td bgcolor=#FFFFFF>&nbsp;</td>")), 12 * 5 - 2);
  EXPECT_EQ(Occurrences(page, QStringLiteral("<td bgcolor=#C3D9EA>&nbsp;</td>")), 12 * 2 - 1);
  EXPECT_TRUE(page.endsWith(QStringLiteral("<img src=hom.png width=60></a>\r\n")));
  // A null character in the page would betray room that was reserved but not filled.
  EXPECT_FALSE(page.contains(QChar(0)));
}

// ---------------------------------------------------------------- team, session

TEST_F(PagesTelephone, LaPageEquipeListeQuinzeUtilisateursAuPlus) {
  const auto utilisateur = [&](const QString& nom, const QString& poste, const QString& parametres = QString()) {
    Inserer(QStringLiteral("Utilisateurs"), {{QStringLiteral("Utilisateur"), nom},
                                             {QStringLiteral("ComputerName"), poste},
                                             {QStringLiteral("Parametres"), parametres}});
  };
  utilisateur(QStringLiteral("Systeme"), QStringLiteral("srv"));
  utilisateur(QStringLiteral("Marie"), QStringLiteral("PC1"), QStringLiteral("Theme=1\r\nMonEmail=marie@x.fr"));
  // The Systeme account does not count, and a single remaining entry is not enough for a team
  // page, so the result is empty.
  EXPECT_EQ(remote::RendrePageEquipe(), QString());
  utilisateur(QStringLiteral("Marie"), QStringLiteral("PC2"), QStringLiteral("MonEmail=sans-arobase\r\nX=1"));
  utilisateur(QStringLiteral("Paul"), QStringLiteral("PC3"));
  const QString page = remote::RendrePageEquipe();
  EXPECT_TRUE(page.contains(QStringLiteral("Marie (PC1)")));
  EXPECT_TRUE(page.contains(QStringLiteral("Marie (PC2)")));
  EXPECT_FALSE(page.contains(QStringLiteral("Systeme")));
  // Marie has two workstations and so two rows, each with the femme picture, and Paul has the
  // homme one. The difference checked next is 1 - 2 = -1, which means homme.png appears exactly
  // once.
  EXPECT_EQ(Occurrences(page, QStringLiteral("femme.png")), 2);
  EXPECT_EQ(Occurrences(page, QStringLiteral("homme.png")) - Occurrences(page, QStringLiteral("femme.png")), -1);
  // The address comes from the MonEmail line of the user's Parametres text. Marie's second row has
  // a value without an @ and Paul has no settings, which gives the two nomail pictures.
  EXPECT_TRUE(page.contains(QStringLiteral("<a href=Q2Qmailto:marie%40x.frQ2Q><img src=rep.png")));
  EXPECT_EQ(Occurrences(page, QStringLiteral("nomail.png")), 2);
  EXPECT_TRUE(page.contains(QStringLiteral("&autre=1&util=Paul&Societe=reqcalQ1QQ2Q")));
  EXPECT_TRUE(page.contains(QStringLiteral("&autre=1&util=Paul&Societe=reqechQ1QQ2Q")));
  // Twenty more users make 23 besides Systeme. The page stops at 15, counted by the calendar
  // picture that each row shows once.
  for (int i = 0; i < 20; ++i) utilisateur(QStringLiteral("U%1").arg(i), QStringLiteral("P"));
  EXPECT_EQ(Occurrences(remote::RendrePageEquipe(), QStringLiteral("cal.png")), 15);
}

TEST_F(PagesTelephone, LaPageSessionMontreLesDixDernieresRequetes) {
  // Number of logged requests and the first one that must be visible. The page keeps the last ten:
  // with 25 logged, it starts at 25 - 10 + 1 = 16 and number 15 is gone. With three logged, all
  // are shown.
  struct Cas {
    int lignes;
    int premiere;
  };
  for (const Cas c : {Cas{3, 1}, Cas{25, 16}}) {
    // The log belongs to the FormRemote singleton, so it is emptied first; otherwise requests from
    // the previous case would still be in it.
    FormRemote::Instance().Log.clear();
    for (int i = 1; i <= c.lignes; ++i) FormRemote::Instance().Log << QStringLiteral("requete %1;").arg(i);
    const QString page = remote::RendrePageSession(QStringLiteral("Jean Dupont"));
    EXPECT_TRUE(page.contains(QStringLiteral("requete %1;<br>").arg(c.premiere))) << c.lignes;
    EXPECT_FALSE(page.contains(QStringLiteral("requete %1;<br>").arg(c.premiere - 1))) << c.lignes;
    EXPECT_TRUE(page.contains(QStringLiteral("requete %1;<br>").arg(c.lignes)));
  }
  const QString page = remote::RendrePageSession(QStringLiteral("Jean Dupont"));
  EXPECT_TRUE(page.contains(QStringLiteral("Utilisateur : Jean Dupont<br>Identifiant de session : ") + kId));
  EXPECT_TRUE(page.contains(QStringLiteral("<tr id=Q2QstopQ2Q style=Q2Qdisplay:none;Q2Q>")));
  // The same name is written in two ways: plain in the text of the page, percent-encoded in the
  // link that stops the session.
  EXPECT_TRUE(page.contains(QStringLiteral("&util=Jean%20Dupont&Societe=reqstpQ1QQ2Q>")));
  EXPECT_TRUE(page.contains(QStringLiteral("En marche<br>")));
}

// ---------------------------------------------------------------- escaping

// The page as the phone gets it: markers turned back into quotes.
QString CommeLeTelephone(QString page) {
  // Where two markers meet, as in Q1QQ2Q at the end of a link, the result is a single quote
  // followed by a double one.
  return page.replace(QStringLiteral("Q2Q"), QStringLiteral("\"")).replace(QStringLiteral("Q1Q"), QStringLiteral("'"));
}

// The page's tags and attribute names, in order: what the values must never
// change.
QStringList Structure(const QString& page) {
  // Matches one tag and captures its name and its attributes. Quoted stretches are consumed as a
  // unit, so a ">" inside quotes does not end the tag. A quote that leaks out of a value shifts
  // this matching and thus changes the resulting list.
  static const QRegularExpression balise(QStringLiteral("<(/?[A-Za-z]+)((?:[^>\"']|\"[^\"]*\"|'[^']*')*)>"));
  // Matches an attribute with its whole value, quoted or bare. Because the value is consumed as
  // well, an "=" inside a quoted link, as in "&util=x", is not mistaken for another attribute.
  static const QRegularExpression attribut(QStringLiteral("([A-Za-z-]+)\\s*=\\s*(?:\"[^\"]*\"|'[^']*'|[^\\s>]*)"));
  QStringList structure;
  auto balises = balise.globalMatch(page);
  while (balises.hasNext()) {
    const auto m = balises.next();
    // Closing tags keep their slash and attributes get an "@", so that "<img src=a width=2>" gives
    // img, @src, @width. Values and text between tags are not recorded, which lets pages with
    // different contents be compared.
    structure << m.captured(1).toLower();
    auto attributs = attribut.globalMatch(m.captured(2));
    while (attributs.hasNext()) structure << u'@' + attributs.next().captured(1).toLower();
  }
  return structure;
}

// The outside values placed in the pages. The test fills one set with ordinary text and one with
// markup, quotes and markers, then builds the same pages from both.
struct Valeurs {
  QString societe, remarque, sujet, corps, email, telephone;
};

TEST_F(PagesTelephone, DesValeursHostilesRestentDuTexteDansChaquePage) {
  // These values must switch on the same optional parts as the second set, or the structures would
  // differ for no good reason. Hence a remark with enough text before its semicolon, an address
  // with an @ and a phone number that is not empty.
  const Valeurs anodines{QStringLiteral("Societe ABC"), QStringLiteral("Client;simple note"), QStringLiteral("Sujet simple"),
                         QStringLiteral("Corps simple"), QStringLiteral("a@b.fr"), QStringLiteral("0123456789")};
  const Valeurs hostiles{QStringLiteral("<b>A&B</b> \"Q2Q\" O'Neil"), QStringLiteral("Client;Q1Q onclick=Q1Qalert(1)"),
                         QStringLiteral("<script>alert(1)</script>"), QStringLiteral("x </td></table> Q2Q y"),
                         QStringLiteral("a\"Q2Q onmouseover=x@b.fr"), QStringLiteral("01 23 \"Q2Q> 45")};
  // Empties the four tables, stores one set of values and returns the pages as strings. It runs
  // once per set, so the second run must not find rows of the first. Row numbers may differ
  // between runs, but Structure ignores them.
  const auto construire = [&](const Valeurs& v) {
    EXPECT_TRUE(base->Executer(QStringLiteral("DELETE FROM Societes")));
    EXPECT_TRUE(base->Executer(QStringLiteral("DELETE FROM Contacts")));
    EXPECT_TRUE(base->Executer(QStringLiteral("DELETE FROM Messages")));
    EXPECT_TRUE(base->Executer(QStringLiteral("DELETE FROM Evenements")));
    const qint64 soc = Societe(v.societe, {{QStringLiteral("Telephone"), v.telephone},
                                          {QStringLiteral("Email"), v.email},
                                          {QStringLiteral("Adresse1"), v.societe},
                                          {QStringLiteral("CP"), QStringLiteral("75002")},
                                          {QStringLiteral("Ville"), v.societe},
                                          {QStringLiteral("NomContact"), v.societe}});
    const qint64 contact = Inserer(QStringLiteral("Contacts"), {{QStringLiteral("NumSoc"), soc},
                                                                {QStringLiteral("Nom"), v.societe},
                                                                {QStringLiteral("Email"), v.email},
                                                                {QStringLiteral("Mobile"), v.telephone},
                                                                {QStringLiteral("Remarques"), v.remarque}});
    const qint64 message = Inserer(QStringLiteral("Messages"), {{QStringLiteral("NumSoc"), soc},
                                                                {QStringLiteral("Sujet"), v.sujet},
                                                                {QStringLiteral("Contenu"), v.corps},
                                                                {QStringLiteral("nomExpediteur"), v.societe},
                                                                {QStringLiteral("EmailExpediteur"), v.email},
                                                                {QStringLiteral("DateHeure"), QStringLiteral("2024-03-05 14:30:00")}});
    Inserer(QStringLiteral("Evenements"), {{QStringLiteral("NumSoc"), soc},
                                           {QStringLiteral("DateEvenement"), QStringLiteral("2024-03-12 10:00:00")},
                                           {QStringLiteral("DateCreationEvt"), QStringLiteral("2024-03-01 10:00:00")},
                                           {QStringLiteral("Utilisateur"), v.societe},
                                           {QStringLiteral("Detail"), v.corps}});
    remote::DefinirTirageBlocs([] { return 3; });
    QStringList pages;
    // The order matters below, where pages are picked by index: 2 is the contact page and 8 the
    // session page. The company list gets a title that the caller has already escaped with
    // TexteHtml, while the calendar and the session page receive the raw name.
    pages << remote::RendrePageSociete(soc) << remote::RendreEnteteSociete(soc) << remote::RendrePageContact(contact)
          << remote::RendrePageMessage(message)
          << remote::RendreListeSocietes({QStringLiteral("SELECT * FROM Societes"), {}},
                                         QStringLiteral("Sociétés dont le nom commence par ") + remote::TexteHtml(v.societe), 1)
          << remote::RendreListeMessages({QStringLiteral("SELECT * FROM Messages"), {}}, QStringLiteral("Derniers e-mails reçus"), 1)
          << remote::RendreListeEvenements({QStringLiteral("SELECT * FROM Evenements"), {}}, QStringLiteral("Tâches à réaliser"), 1)
          << remote::RendreCalendrier(QDateTime(QDate(2024, 3, 13), QTime(9, 0)), v.societe)
          << remote::RendrePageSession(v.societe);
    return pages;
  };
  const QStringList reference = construire(anodines);
  const QStringList attaque = construire(hostiles);
  ASSERT_EQ(reference.size(), attaque.size());
  for (qsizetype i = 0; i < reference.size(); ++i) {
    // Two empty pages would have equal structures and prove nothing, so the reference must have
    // content.
    ASSERT_FALSE(reference.at(i).isEmpty()) << i;
    // After the entity step and the relay's markers, as the phone reads it.
    const QString phone = CommeLeTelephone(remote::EncoderEntites(attaque.at(i)));
    // Both pages go through the same two steps, entities first and then markers, so the stored
    // values are the only thing that can make their tags or attributes differ.
    EXPECT_EQ(Structure(phone), Structure(CommeLeTelephone(remote::EncoderEntites(reference.at(i))))) << "page " << i << "\n"
                                                                                                       << qPrintable(phone);
    EXPECT_FALSE(phone.contains(QStringLiteral("<script>alert"))) << i;
    EXPECT_FALSE(phone.contains(QStringLiteral("<b>A&B"))) << i;
  }
  // Every link decodes back to the stored value.
  const QString contact = CommeLeTelephone(attaque.at(2));
  const QRegularExpression sms(QStringLiteral("href=\"sms:([^\"]*)\""));
  const auto numero = sms.match(contact);
  ASSERT_TRUE(numero.hasMatch());
  // The expected number is built with the same formatter and without its blanks, as the link
  // writes it, because the stored text is not a plain number and gets reformatted first.
  QString attendu = remote::FormaterNumero(hostiles.telephone, 5);
  attendu.remove(u' ');
  EXPECT_EQ(QUrl::fromPercentEncoding(numero.captured(1).toLatin1()), attendu);
  const QRegularExpression mail(QStringLiteral("href=\"mailto:([^\"]*)\""));
  // The pattern captures up to the first real double quote. If the quote or the marker in the
  // stored address reached the page unencoded, the capture would stop early and differ from the
  // stored value.
  EXPECT_EQ(QUrl::fromPercentEncoding(mail.match(contact).captured(1).toLatin1()), hostiles.email);
  const QString session = CommeLeTelephone(attaque.at(8));
  // The stored name contains an ampersand. The pattern allows none before "&Societe=reqstp", so it
  // matches the complete name only if that ampersand was percent-encoded.
  const QRegularExpression util(QStringLiteral("&util=([^&]*)&Societe=reqstp"));
  EXPECT_EQ(QUrl::fromPercentEncoding(util.match(session).captured(1).toLatin1()), hostiles.societe);
}

}  // namespace
