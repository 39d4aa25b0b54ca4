// The pages of the inbox's reading pane and of a reply: what comes from a
// mail is shown as text, attachment lines link only to bare names found in
// the two folders.

#include "mail/AffichageMessage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace M = Messagerie;

namespace {

// Each test runs on its own tree: the two folders searched for attachments sit under one temporary
// root, and the helpers turn a produced page back into what a reader would see (Texte) or could
// click (Liens).
class AffichageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_racine.isValid());
    dossiers.emails = m_racine.path() + QStringLiteral("/base/PJ/Emails");
    dossiers.temp = m_racine.path() + QStringLiteral("/temp");
    QDir().mkpath(dossiers.emails);
    QDir().mkpath(dossiers.temp);
    // A real file outside both folders: "../../Brennix.dat" from the emails folder and
    // "../base/Brennix.dat" from temp both lead to it. Without it, the lines that climb out of the
    // folders would stay unlinked merely because nothing is there.
    QFile base(m_racine.path() + QStringLiteral("/base/Brennix.dat"));
    ASSERT_TRUE(base.open(QIODevice::WriteOnly));
  }
  // A failed ASSERT leaves this helper, not the calling test.
  void Fichier(const QString& chemin, qint64 taille) {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(taille, 'x'));
  }
  // The text the page shows, as a reader sees it.
  static QString Texte(const QString& html) {
    // Qt's rich-text parser drops the tags and turns entities into characters, so text escaped
    // twice would come back with a visible "&lt;".
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText().replace(QChar::LineSeparator, u'\n');
  }
  // Links are counted by fragment, a run of one character format: a link drawn in two formats
  // would give its address twice.
  static QStringList Liens(const QString& html) {
    QTextDocument document;
    document.setHtml(html);
    QStringList liens;
    for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next())
      for (auto it = bloc.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isAnchor()) liens << it.fragment().charFormat().anchorHref();
    return liens;
  }

  M::DossiersPieces dossiers;

 private:
  // QTemporaryDir deletes the tree when the fixture is destroyed, after each test.
  QTemporaryDir m_racine;
};

TEST_F(AffichageTest, LeBalisageVenuDUnMailEstMontreEnTexte) {
  M::MessageLu m;
  m.nomExpediteur = QStringLiteral("<b>Jean</b>");
  m.nomDestinataire = QStringLiteral("<b>x</b>");
  m.sujet = QStringLiteral("<img src=x onerror=alert(1)>");
  m.contenu = QStringLiteral("<script>alert(1)</script> & co");
  m.dateHeure = QStringLiteral("2026-03-11 09:12:00");
  const QString page = M::PageMessage(m, dossiers);
  // An escaped tag reads "&lt;img" in the raw page. The rendered text is compared as well, because
  // a page that simply dropped the markup would pass this check too.
  EXPECT_FALSE(page.contains(QStringLiteral("<img")));
  EXPECT_FALSE(page.contains(QStringLiteral("<script")));
  const QString texte = Texte(page);
  EXPECT_TRUE(texte.contains(QStringLiteral("<b>Jean</b>")));
  EXPECT_TRUE(texte.contains(QStringLiteral("A : <b>x</b>")));
  EXPECT_TRUE(texte.contains(QStringLiteral("Sujet : <img src=x onerror=alert(1)>")));
  EXPECT_TRUE(texte.contains(QStringLiteral("<script>alert(1)</script> & co")));
  // The stored date is year first, the shown one day first: 2026-03-11 becomes 11/03/2026.
  EXPECT_TRUE(texte.contains(QStringLiteral("Envoyé : 11/03/2026 09:12:00")));
  // The other mailbox's line.
  EXPECT_EQ(Texte(M::PageAutreBoite(QStringLiteral("<b>x</b>"))).trimmed(), QStringLiteral("Email destiné à <b>x</b>"));
}

TEST_F(AffichageTest, LaPageDeReponseEchappeLesQuatreValeurs) {
  M::MessageLu m;
  m.emailExpediteur = QStringLiteral("<img/src/onerror=alert(1)>@a.b");
  m.emailDestinataire = QStringLiteral("<i>moi</i>@b.c");
  m.sujet = QStringLiteral("<img src=x onerror=alert(2)>");
  m.contenu = QStringLiteral("ligne 1\r\n<u>ligne 2</u>");
  const QString page = M::PageReponse(m);
  EXPECT_FALSE(page.contains(QStringLiteral("<img")));
  EXPECT_FALSE(page.contains(QStringLiteral("<i>")));
  EXPECT_FALSE(page.contains(QStringLiteral("<u>")));
  // The CRLF becomes one "<br>" while the mail's own "<u>" is escaped: escaping has to come before
  // the line breaks turn into tags, or those would be escaped as well.
  EXPECT_TRUE(page.contains(QStringLiteral("ligne 1<br>&lt;u&gt;")));
  // The flag picks the prefix, "RE:" on false and "FW:" on true. A prefix already there is not
  // looked for, so "RE:offre" gains a second one.
  EXPECT_EQ(M::SujetReponse(QStringLiteral("RE:offre"), false), QStringLiteral("RE:RE:offre"));
  EXPECT_EQ(M::SujetReponse(QStringLiteral("offre"), true), QStringLiteral("FW:offre"));
}

TEST_F(AffichageTest, LesLignesDePieceJointe) {
  // The sizes pin a division by 1000 that drops the rest: 1999 bytes give 1 Ko, 999 give 0 and
  // 3000 give 3, where 1024 would give 2.
  Fichier(dossiers.emails + QStringLiteral("/devis'x.pdf"), 1999);
  Fichier(dossiers.emails + QStringLiteral("/petit.txt"), 999);
  Fichier(dossiers.temp + QStringLiteral("/EMail7_note du jour.txt"), 3000);
  // This copy exists, so the plain line expected for "PJ=a=b.txt" comes from the "=" in the name
  // and not from an absent file.
  Fichier(dossiers.temp + QStringLiteral("/EMail7_a=b.txt"), 10);

  const QString devis = M::CorpsMessage(QStringLiteral("PJ=devis'x.pdf"), 7, dossiers);
  EXPECT_TRUE(Texte(devis).contains(QStringLiteral("Document joint : devis'x.pdf 1 Ko")));
  EXPECT_FALSE(devis.contains(QStringLiteral("devis'x")));  // no quote to close the attribute
  // first() needs a non-empty list, hence the ASSERT. The address, decoded to a local path, must
  // be the file itself, apostrophe included.
  ASSERT_EQ(Liens(devis).size(), 1);
  EXPECT_EQ(QUrl(Liens(devis).first()).toLocalFile(), dossiers.emails + QStringLiteral("/devis'x.pdf"));

  EXPECT_TRUE(Texte(M::CorpsMessage(QStringLiteral("PJ=petit.txt"), 7, dossiers)).contains(QStringLiteral("petit.txt 0 Ko")));
  // The temporary copy, its name with blanks for "_", shown without its prefix.
  EXPECT_TRUE(Texte(M::CorpsMessage(QStringLiteral("PJ=note_du_jour.txt"), 7, dossiers))
                  .contains(QStringLiteral("Document joint : note du jour.txt 3 Ko")));

  // Plain lines: a path out of the folders, a name with "=", a name found nowhere.
  for (const char* ligne : {"PJ=../../Brennix.dat", "PJ=../base/Brennix.dat", "PJ=/etc/passwd", "PJ=a=b.txt", "PJ=absent.pdf"}) {
    const QString corps = M::CorpsMessage(QString::fromLatin1(ligne), 7, dossiers);
    EXPECT_TRUE(Liens(corps).isEmpty()) << ligne;
    EXPECT_EQ(Texte(corps).trimmed(), QString::fromLatin1(ligne)) << ligne;
  }
}

TEST_F(AffichageTest, DeuxLignesDePieceJointeDeSuite) {
  Fichier(dossiers.emails + QStringLiteral("/a.pdf"), 10);
  Fichier(dossiers.emails + QStringLiteral("/b.pdf"), 10);
  const QString corps = M::CorpsMessage(QStringLiteral("PJ=a.pdf\r\nPJ=b.pdf"), 1, dossiers);
  // Only the second gets its own "<br>" before the line's.
  EXPECT_EQ(corps.count(QStringLiteral("</font><br><br>")), 1);
  // The short pattern also matches inside the long one: a line closed by one "<br>" and another by
  // two give 2 here and 1 above.
  EXPECT_EQ(corps.count(QStringLiteral("</font><br>")), 2);
}

TEST_F(AffichageTest, LeNettoyageDuContenu) {
  struct Cas {
    const char* contenu;
    const char* html;
  };
  // The rows cover a quoted-printable soft break that joins its line, a picture that leaves its
  // line empty, UTF-8 read as Latin-1 that is repaired beside a correct "é", and lone LF. The last
  // line of each also gets its "<br>".
  const Cas cas[] = {
      {"soft=\r\nbreak", "softbreak<br>"},
      {"avant\r\n<img src=\"cid:image001\">\r\napres", "avant<br><br>apres<br>"},
      {"a < b > c", "a &lt; b &gt; c<br>"},
      {"Ã©t\xc3\xa9", "été<br>"},
      {"un\ndeux", "un<br>deux<br>"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(M::CorpsMessage(QString::fromUtf8(c.contenu), 1, dossiers), QString::fromUtf8(c.html)) << c.contenu;
  // A quoted earlier message: its header in a block, labels in bold.
  const QString cite = M::CorpsMessage(
      QStringLiteral("Merci\r\n\r\nDe : Paul\r\nA : Marie\r\nx\r\ny\r\nObjet : suite\r\nfin"), 1, dossiers);
  EXPECT_TRUE(cite.contains(QStringLiteral("<hr><font face=arial color=0><b>De :</b> Paul<br><b>A :</b> Marie")));
  EXPECT_TRUE(cite.contains(QStringLiteral("<b>Objet :</b> suite<br></font><br>fin<br>")));
}

TEST_F(AffichageTest, LaBoiteDUnMessage) {
  M::MessageLu m;
  m.emailDestinataire = QStringLiteral("MARIE@brennix.test");
  // The list also holds a null string, which the empty recipient tested below must not match.
  const QStringList boites{QStringLiteral("marie@brennix.test"), QString()};
  EXPECT_FALSE(M::EstAutreBoite(m, boites));
  m.emailDestinataire = QString();
  EXPECT_TRUE(M::EstAutreBoite(m, boites));
  // A recipient marked as null differs from an empty one: the flag alone turns the answer to
  // false.
  m.destinataireNul = true;
  EXPECT_FALSE(M::EstAutreBoite(m, boites));
}

TEST_F(AffichageTest, LePanneauDeLExpediteur) {
  M::MessageLu m;
  m.nomExpediteur = QStringLiteral("Jean Martin");
  m.emailExpediteur = QStringLiteral("jean@acme.fr");
  const M::SocieteLue acme{QStringLiteral("Acme"), QStringLiteral("1 rue d'Ys"), QStringLiteral("29000"), QStringLiteral("Quimper")};
  EXPECT_EQ(M::DetailContact(m, acme),
            QStringLiteral("JEAN MARTIN\r\njean@acme.fr\r\n\r\nACME\r\n1 rue d'Ys\r\n29000 Quimper"));
  EXPECT_EQ(M::DetailContact(m, std::nullopt), QStringLiteral("JEAN MARTIN\r\njean@acme.fr"));
  EXPECT_EQ(M::LibelleConsulter(acme), QStringLiteral("Consulter la société Acme"));
  // The prefix "PARTICULIER " marks a person: it is cut from the label and "le contact" replaces
  // "la société".
  EXPECT_EQ(M::LibelleConsulter(M::SocieteLue{QStringLiteral("PARTICULIER DURAND")}), QStringLiteral("Consulter le contact DURAND"));
  EXPECT_EQ(M::LibelleConsulter(std::nullopt), QStringLiteral("Consulter la société"));
}

TEST_F(AffichageTest, UneNoteDuJournalEstEchappee) {
  M::NoteLue n;
  n.utilisateur = QStringLiteral("Marie");
  n.raisonSociale = QStringLiteral("ACME");
  n.dateEvenement = QStringLiteral("2026-03-10 14:05:00");
  n.detail = QStringLiteral("Envoi E-mail à <b>Paul</b>\r\n> cité");
  const QString texte = Texte(M::PageNote(n));
  EXPECT_TRUE(texte.contains(QStringLiteral("Envoi E-mail à <b>Paul</b>\n> cité")));
  EXPECT_TRUE(texte.contains(QStringLiteral("A : ACME")));
}

}  // namespace
