// The phone's event page and event form over a real database.

#include "TelvaneTest.h"
#include "core/Horloge.h"
#include "remote/ModPagesWeb.h"
#include "remote/ModSysteme.h"
#include "remote/TraiterRequete.h"

#include <QRegularExpression>

namespace {

using remote::FormRemote;

// Gives each test a real database with two companies and three distinct users, under a fixed
// clock. The requests and pages find the folder through the shared FormRemote instance, while the
// tests prepare their rows through "base".
class EvenementTelephone : public TelvaneTest {
 protected:
  void SetUp() override {
    TelvaneTest::SetUp();
    dossier = DossierAvecBase(QStringLiteral("base"));
    // OuvrirBase takes no path, so the folder is given to FormRemote before it is called.
    FormRemote::Instance().DefinirChemin(dossier);
    FormRemote::Instance().IDSession = QStringLiteral("140503123456019");
    base = remote::OuvrirBase();
    ASSERT_TRUE(base);
    // With the clock held here, "demain" is 12/03/2026 and the distance to a far date does not
    // depend on the day the tests are run.
    Horloge::Fixer(QDateTime(QDate(2026, 3, 11), QTime(9, 0)));  // a Wednesday
    // The second company's name holds double quotes and the Q2Q marker that delimits attribute
    // values in these pages, to check that a name cannot close its own field.
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (35, 'Garnier Menuiserie'), "
                                              "(36, 'A \"B\" Q2Q')")));
    // Martin is entered twice on purpose: the form must offer the name once.
    for (const char* u : {"Dupont", "Martin", "Martin", "Durand"}) {
      ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Utilisateurs (UserName, Utilisateur) VALUES (?, ?)"),
                                 {QString::fromUtf8(u).toLower(), QString::fromUtf8(u)}));
    }
  }
  // The clock is released and this handle on the database dropped before the base class takes down
  // the rest.
  void TearDown() override {
    Horloge::Liberer();
    base.reset();
    TelvaneTest::TearDown();
  }
  // Adds an event and returns its number. "le" is the date of the event and "cree" that of its
  // creation; the pages treat an event differently when the two are equal.
  qint64 Evenement(qint64 numSoc, const QString& le, const QString& cree, const QString& detail,
                   const QString& util = QStringLiteral("Martin")) {
    // EXPECT is used because ASSERT returns without a value and cannot compile in a function that
    // returns one.
    EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, "
                                              "Detail) VALUES (?, ?, ?, ?, ?)"),
                               {numSoc, le, cree, util, detail}));
    return base->DernierNum();
  }
  QString dossier;
  std::shared_ptr<Base> base;
};

TEST_F(EvenementTelephone, LaBarreDActionsSelonLEtatDeLEvenement) {
  struct Cas {
    const char* detail;
    bool memeDate;
    bool modifier;
    bool effectue;
  };
  // The wording of the detail and the two dates decide which actions are open. An ordinary
  // reminder can be edited and marked done, a task already carried out neither, a received e-mail
  // can only be marked done, and a note whose event and creation dates are equal can only be
  // edited.
  const Cas cas[] = {{"Rappeler le client", false, true, true},
                     {"Devis\r\nTâche exécutée le 01/03/2026 depuis BX WA", false, false, false},
                     {"Réception E-mail de paul@x.fr", false, false, true},
                     {"Note prise au téléphone", true, true, false}};
  for (const Cas& c : cas) {
    const qint64 n = Evenement(35, QStringLiteral("2026-03-12 10:00:00"),
                               c.memeDate ? QStringLiteral("2026-03-12 10:00:00") : QStringLiteral("2026-03-01 08:00:00"),
                               QString::fromUtf8(c.detail));
    const QString page = remote::RendrePageEvenement(n);
    // The space after the number closes it: without it, the link of event 12 would also satisfy a
    // search for event 1.
    EXPECT_EQ(page.contains(QStringLiteral("&Societe=evtmaj") + QString::number(n) + u' '), c.modifier) << c.detail;
    // An action that is not open shows its greyed picture, so the link and the picture are checked
    // as opposites.
    EXPECT_EQ(page.contains(QStringLiteral("majdisable.png")), !c.modifier) << c.detail;
    EXPECT_EQ(page.contains(QStringLiteral("&Societe=evtfai") + QString::number(n) + u' '), c.effectue) << c.detail;
    EXPECT_EQ(page.contains(QStringLiteral("faitdisable.png")), !c.effectue) << c.detail;
    EXPECT_TRUE(page.contains(QStringLiteral("&Societe=evtdel") + QString::number(n) + u' ')) << c.detail;
    // The company name travels in an address here, so its space is written %20.
    EXPECT_TRUE(page.contains(QStringLiteral("&numsoc=35&libsoc=Garnier%20Menuiserie><img src=add.png")));
    EXPECT_TRUE(page.contains(QStringLiteral("&util=Martin&Societe=reqcal|12/03/2026 10:00:00Q1QQ2Q")));
    EXPECT_TRUE(page.contains(QStringLiteral("Concerne la société")));
  }
  // No company and a date 1392 days after the fixed clock: the page presents the event as a task
  // to do, leaves "libsoc" empty and has no company section.
  const qint64 sansSoc = Evenement(0, QStringLiteral("2030-01-01 00:00:00"), QStringLiteral("2026-03-01 08:00:00"), QStringLiteral("A faire"));
  const QString tache = remote::RendrePageEvenement(sansSoc);
  EXPECT_TRUE(tache.contains(QStringLiteral("<b>Tâche à faire<br>")));
  EXPECT_TRUE(tache.contains(QStringLiteral("&numsoc=0&libsoc=><img src=add.png")));
  EXPECT_FALSE(tache.contains(QStringLiteral("Concerne")));
  // An event number that does not exist gives an empty page.
  EXPECT_EQ(remote::RendrePageEvenement(9999), QString());
}

TEST_F(EvenementTelephone, LesMailsMontrentLeurEnteteEtLeurCorps) {
  // The detail of a sent e-mail is read by lines: the first gives the recipient, the second the
  // subject, and the "Copie :" line the copy. The sender is the event's user, here Martin. The
  // header ends at the rule, and the markup in the subject must come out as text.
  const qint64 envoye = Evenement(35, QStringLiteral("2026-03-10 10:00:00"), QStringLiteral("2026-03-10 10:00:00"),
                                  QStringLiteral("Envoi E-mail à paul@x.fr\r\nObjet <b>urgent</b>\r\nCopie : marc@x.fr\r\nBonjour Paul,\r\nvoici le devis."));
  const QString page = remote::RendrePageEvenement(envoye);
  EXPECT_TRUE(page.contains(QStringLiteral("<b>De : Martin<br>\r\nA : paul@x.fr<br>\r\nSujet : Objet &lt;b&gt;urgent&lt;/b&gt;<br>\r\nCopie : marc@x.fr\r\n</b><hr>")))
      << qPrintable(page);
  EXPECT_FALSE(page.contains(QStringLiteral("<b>urgent")));
  // For a received e-mail the sender is in the first line of the detail. The body starts with
  // closing table tags, which would end the page's own table if they were not escaped.
  const qint64 recu = Evenement(35, QStringLiteral("2026-03-10 10:00:00"), QStringLiteral("2026-03-10 10:00:00"),
                                QStringLiteral("Réception E-mail de paul@x.fr\r\nSujet : Relance\r\n</td></table>Merci"));
  const QString page2 = remote::RendrePageEvenement(recu);
  EXPECT_TRUE(page2.contains(QStringLiteral("<b>De paul@x.fr<br>Sujet : Relance<br></b><hr>")) || page2.contains(QStringLiteral("Sujet : Relance<br></b><hr>")))
      << qPrintable(page2);
  EXPECT_TRUE(page2.contains(QStringLiteral("&lt;/td&gt;&lt;/table&gt;Merci")));
}

TEST_F(EvenementTelephone, LeFormulaireDUnEvenementExistant) {
  const qint64 n = Evenement(35, QStringLiteral("2026-03-12 14:30:00"), QStringLiteral("2026-03-01 08:00:00"),
                             QStringLiteral("L'offre </textarea><script>x</script>"));
  // The company number is passed by reference: it goes in as 0 and comes back as 35, read from the
  // event.
  qint64 soc = 0;
  const QString page = remote::RendreFormulaireEvenement(n, soc, QString(), QString(), QString());
  EXPECT_EQ(soc, 35);
  EXPECT_TRUE(page.contains(QStringLiteral("name=Q2QNumEvtQ2Q value=Q2Q") + QString::number(n) + QStringLiteral("Q2Q")));
  EXPECT_TRUE(page.contains(QStringLiteral("value=Q2QGarnier MenuiserieQ2Q")));
  EXPECT_TRUE(page.contains(QStringLiteral("  value=Q2Q12/03/2026Q2Q")));
  // The event's own time is both the value of the field and the first option, ahead of the fixed
  // times that run from 08:00 to 19:00.
  EXPECT_TRUE(page.contains(QStringLiteral("value=Q2Q14:30Q2Q>\r\n<OPTION>14:30</OPTION>\r\n<OPTION>08:00</OPTION>")));
  EXPECT_TRUE(page.contains(QStringLiteral("<OPTION>19:00</OPTION>\r\n</select>")));
  // The time first, the 23 fixed times, the event's user once, the two others.
  EXPECT_EQ(page.count(QStringLiteral("<OPTION>")), 24 + 3);
  // Martin comes first as the event's user, and is not repeated further down although the table
  // holds the name twice.
  EXPECT_TRUE(page.contains(QStringLiteral("<OPTION>Martin</OPTION>\r\n<OPTION>Dupont</OPTION>\r\n<OPTION>Durand</OPTION>"))) << qPrintable(page);
  EXPECT_TRUE(page.contains(QStringLiteral("L&apos;offre &lt;/textarea&gt;&lt;script&gt;x&lt;/script&gt;</TEXTAREA>")));
  // A single closing tag proves that the one in the detail did not end the text field early.
  EXPECT_EQ(page.count(QStringLiteral("</TEXTAREA>")), 1);
}

TEST_F(EvenementTelephone, LeFormulaireDUneNouvelleEntree) {
  // "Appeler Garnier demain 14h": the company read from the text, tomorrow, 14:00.
  qint64 soc = -1;
  // The number -1 asks for a new entry, filled in from the free text and the user given. "soc"
  // starts at -1, so the 35 found afterwards comes from the company recognised in the text.
  const QString page = remote::RendreFormulaireEvenement(-1, soc, QStringLiteral("Appeler Garnier demain 14h"),
                                                         QStringLiteral("Dupont"), QString());
  EXPECT_EQ(soc, 35);
  EXPECT_TRUE(page.contains(QStringLiteral("  value=Q2Q12/03/2026Q2Q"))) << qPrintable(page);
  EXPECT_TRUE(page.contains(QStringLiteral("value=Q2Q14:00Q2Q>\r\n<OPTION>14:00</OPTION>")));
  // Candidates were found, so the company field is a drop-down list, and the shared list of
  // candidates is empty again once the form is made.
  EXPECT_TRUE(page.contains(QStringLiteral("<select name=Q2QSocQ2Q")));
  EXPECT_TRUE(page.contains(QStringLiteral("<OPTION>Garnier Menuiserie</OPTION>")));
  EXPECT_TRUE(FormRemote::Instance().ListeSocPossibles.isEmpty());
  qint64 soc2 = -1;
  // The last argument reads Garn\ier once the C++ escape is resolved. The field is then a plain
  // text input holding "Garn", the part before the backslash, and the company number is still
  // found.
  const QString suivant = remote::RendreFormulaireEvenement(-1, soc2, QStringLiteral("Appeler Garnier"), QStringLiteral("Dupont"),
                                                            QStringLiteral("Garn\\ier"));
  EXPECT_TRUE(suivant.contains(QStringLiteral("<input type=Q2QtextQ2Q name=Q2QSocQ2Q")));
  EXPECT_TRUE(suivant.contains(QStringLiteral("value=Q2QGarnQ2Q")));
  EXPECT_EQ(soc2, 35);

  // Too many candidates: a plain field, and they are kept.
  FormRemote::Instance().ListeSocPossibles = QString(1600, u'x') + u';';
  // The company is already known here, so its name fills the field without being looked up in the
  // text "Voir".
  qint64 soc3 = 36;
  const QString long_ = remote::RendreFormulaireEvenement(-1, soc3, QStringLiteral("Voir"), QStringLiteral("Dupont"), QString());
  EXPECT_TRUE(long_.contains(QStringLiteral("<input type=Q2QtextQ2Q name=Q2QSocQ2Q")));
  EXPECT_EQ(FormRemote::Instance().ListeSocPossibles.size(), 1601);
  // A company name with quotes and markers stays inside its value.
  EXPECT_TRUE(long_.contains(QStringLiteral("value=Q2QA &quot;B&quot; &#81;2&#81;Q2Q"))) << qPrintable(long_);
  // More than 1000 days ahead: an undated task.
  qint64 soc4 = 0;
  // 1 January 2030 is 1392 days after the fixed clock, beyond the limit of 1000, so the form shows
  // the undetermined label in place of a date.
  const qint64 tache = Evenement(0, QStringLiteral("2030-01-01 00:00:00"), QStringLiteral("2026-03-01 08:00:00"), QStringLiteral("T"));
  EXPECT_TRUE(remote::RendreFormulaireEvenement(tache, soc4, {}, {}, {}).contains(QStringLiteral("value=Q2QIndéterminée (tâche)Q2Q")));
}

// A request is a prefix followed at once by the event number, or by fields separated by "|". The
// steps build on one another: the event opened first is the one marked done at the end.
TEST_F(EvenementTelephone, LesRequetesDuTelephoneOuvrentLaPageEtLeFormulaire) {
  const qint64 n = Evenement(35, QStringLiteral("2026-03-12 10:00:00"), QStringLiteral("2026-03-01 08:00:00"), QStringLiteral("Rappeler"));
  EXPECT_TRUE(remote::TraiterRequete(QStringLiteral("reqevt") + QString::number(n), QStringLiteral("Dupont")).contains(QStringLiteral("Rappeler")));
  EXPECT_TRUE(remote::TraiterRequete(QStringLiteral("evtmaj") + QString::number(n), QStringLiteral("Dupont"))
                  .contains(QStringLiteral("name=Q2QMaFormQ2Q")));
  const QString ajout = remote::TraiterRequete(QStringLiteral("addevt|Appeler Garnier demain 14h|Durand|"), QStringLiteral("Dupont"));
  // The user named in the request comes before Dupont, who sends it.
  EXPECT_TRUE(ajout.contains(QStringLiteral("<OPTION>Durand</OPTION>\r\n<OPTION>Dupont</OPTION>"))) << qPrintable(ajout);
  const QString enregistre =
      remote::TraiterRequete(QStringLiteral("majevt|-1|Dupont|Garnier|20/03/2026|11:00||Visite"), QStringLiteral("Dupont"));
  EXPECT_TRUE(enregistre.contains(QStringLiteral("Visite"))) << "the new event's page";
  EXPECT_TRUE(enregistre.contains(QStringLiteral("20/03/2026 11:00:00")));
  // The reply is the event's page after the change, so the "done" action is already greyed.
  const QString fait = remote::TraiterRequete(QStringLiteral("evtfai") + QString::number(n), QStringLiteral("Dupont"));
  EXPECT_TRUE(fait.contains(QStringLiteral("faitdisable.png")));
}

// What the phone posts back is what was stored: the entity step turns "'"
// into "&acute;", so a company or a user named with an apostrophe must not
// travel in the form as a bare "'".
TEST_F(EvenementTelephone, UnNomAvecApostropheRevientTelQuelDuFormulaire) {
  // The doubled apostrophe is SQL's way of writing one inside a string: the name stored is
  // L'Atelier.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale) VALUES (40, 'L''Atelier')")));
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Utilisateurs (UserName, Utilisateur) VALUES ('zoe', 'Zoé L''Hôte')")));
  const qint64 n = Evenement(40, QStringLiteral("2026-03-12 10:00:00"), QStringLiteral("2026-03-01 08:00:00"), QStringLiteral("Visite"),
                             QStringLiteral("Zoé L'Hôte"));
  // The entity step is applied here to the finished reply. An apostrophe already written as &apos;
  // goes through it unchanged, whereas a bare one would become &acute; and come back from the
  // phone as another character.
  const QString page = remote::EncoderEntites(remote::TraiterRequete(QStringLiteral("evtmaj") + QString::number(n), QStringLiteral("Dupont")));
  // As the phone's browser reads the field values back.
  const auto lu = [](QString v) { return v.replace(QStringLiteral("&apos;"), QStringLiteral("'")).replace(QStringLiteral("&eacute;"), QStringLiteral("é")).replace(QStringLiteral("&ocirc;"), QStringLiteral("o")); };
  // [^>]* keeps the search inside the tag of the company field, and the capture stops at the first
  // Q, that of the closing marker. This works because L'Atelier contains no capital Q.
  const QRegularExpression soc(QStringLiteral("name=Q2QSocQ2Q[^>]*value=Q2Q([^Q]*)Q2Q"));
  const auto m = soc.match(page);
  ASSERT_TRUE(m.hasMatch()) << qPrintable(page);
  EXPECT_EQ(lu(m.captured(1)), QStringLiteral("L'Atelier"));
  // The text searched for stops at the H because the "ô" that follows is an accented letter, which
  // the entity step rewrites.
  EXPECT_TRUE(page.contains(QStringLiteral("<OPTION>Zo&eacute; L&apos;H")));
  EXPECT_FALSE(page.contains(QStringLiteral("L&acute;Atelier")));
  EXPECT_FALSE(page.contains(QStringLiteral("<OPTION>Zo&eacute; L&acute;")));
}

}  // namespace

