// Reading received mails with GMime: the fields the store and the
// classification rely on.

#include "CourrielTest.h"
#include "EnvironnementTest.h"
#include "platform/courrier/MessageRecu.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <glib.h>
#include <gtest/gtest.h>

namespace {

// Turns mails into MessageRecu objects and checks the fields read from them, the .eml copy and the
// saved attachments. CourrielTest describes a mail and gives its bytes or the message read from
// them; where a header or an encoding matters, the test writes the bytes itself and reads them
// with DepuisOctets. The last tests take the CourrierRecu helpers alone: file names, UTF-8
// validation and line ends. For these two quick checks the expected answer is computed by a slower
// reference, not written by hand.
const QDateTime kDate(QDate(2026, 3, 10), QTime(9, 30, 15));

// A file that cannot be opened gives "<absent>", so it is not taken for an empty one in a
// comparison.
QByteArray LireOctets(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

class MessageRecuTest : public EnvironnementTest {};

}  // namespace

TEST_F(MessageRecuTest, ChampsDUnMessageOrdinaire) {
  CourrielTest c;
  c.date = kDate;
  // The name has accents and an apostrophe, and must come back decoded and whole, apart from the
  // address.
  c.de = QStringLiteral("Éloïse L'Hôte <eloise@exemple.fr>");
  c.sujet = QStringLiteral("Réunion à 14h");
  const MessageRecu m = c.Message();
  ASSERT_TRUE(m.EstCharge());
  EXPECT_EQ(m.AdresseExpediteur(), QStringLiteral("eloise@exemple.fr"));
  EXPECT_EQ(m.NomExpediteur(), QStringLiteral("Éloïse L'Hôte"));
  EXPECT_EQ(m.NomDestinataire(), QStringLiteral("Marie Martin"));
  EXPECT_EQ(m.Sujet(), QStringLiteral("Réunion à 14h"));
  EXPECT_EQ(m.Date(), kDate);
  EXPECT_FALSE(m.DateTexte().isEmpty());
  EXPECT_EQ(m.TexteCorps(), QStringLiteral("Bonjour,\r\nvoici le devis demandé.\r\n"));
  EXPECT_FALSE(m.APartieHtml());
  EXPECT_TRUE(m.Entetes().startsWith(QStringLiteral("Return-Path:")));
  // Entetes keeps the headers as they were sent, so the subject is still in its encoded form here,
  // while Sujet gives it decoded.
  EXPECT_TRUE(m.Entetes().contains(QStringLiteral("\r\nSubject: =?UTF-8?B?")));
  EXPECT_EQ(m.CleGlobale().size(), 40);
}

TEST_F(MessageRecuTest, FinsDeLigneLFDonnentLesMemesTextes) {
  CourrielTest c;
  c.date = kDate;
  c.html = QStringLiteral("<p>Un</p>\r\n<p>Deux</p>");
  // A folded header: its line break and the two blanks after it are kept in the text, not joined
  // into one line.
  c.entetes << QStringLiteral("X-Long: une valeur\r\n  repliée");
  CourrielTest lf = c;
  // The same mail with bare line feeds. Every text read from it must equal that of the CRLF mail,
  // and so must the key, or one mail received both ways would count as two.
  lf.finsLF = true;
  const MessageRecu a = c.Message();
  const MessageRecu b = lf.Message();
  EXPECT_EQ(a.TexteCorps(), b.TexteCorps());
  EXPECT_EQ(a.PartieHtml(), b.PartieHtml());
  EXPECT_EQ(a.Entetes(), b.Entetes());
  EXPECT_EQ(a.TexteMime(), b.TexteMime());
  EXPECT_EQ(a.CleGlobale(), b.CleGlobale());
  EXPECT_TRUE(b.Entetes().contains(QStringLiteral("une valeur\r\n  repliée")));
  // The pattern finds a line feed that follows anything but a carriage return.
  EXPECT_FALSE(b.TexteMime().contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
}

TEST_F(MessageRecuTest, CleGlobaleStablePourUnMemeMessage) {
  CourrielTest c;
  c.date = kDate;
  // The key follows the message id and the subject. A different body does not change it, so the
  // copies below each alter one field to show which ones count.
  CourrielTest autreCorps = c;
  autreCorps.texte = QStringLiteral("autre");
  CourrielTest autreId = c;
  autreId.messageId = QStringLiteral("<2@client.fr>");
  CourrielTest autreSujet = c;
  autreSujet.sujet = QStringLiteral("Devis n°13");
  const QString cle = c.Message().CleGlobale();
  // The mail is built and read a second time, so the key depends on nothing left from the first
  // reading.
  EXPECT_EQ(cle, c.Message().CleGlobale());
  EXPECT_EQ(cle, autreCorps.Message().CleGlobale());
  EXPECT_NE(cle, autreId.Message().CleGlobale());
  EXPECT_NE(cle, autreSujet.Message().CleGlobale());
  EXPECT_EQ(cle, cle.toLower());
}

TEST_F(MessageRecuTest, CorpsHtmlSeulEtAlternatif) {
  CourrielTest seul;
  seul.date = kDate;
  seul.html = QStringLiteral("<html><body><p>Offre spéciale</p></body></html>");
  seul.sansTexte = true;
  const MessageRecu m = seul.Message();
  EXPECT_TRUE(m.APartieHtml());
  EXPECT_TRUE(m.PartieHtml().contains(QStringLiteral("Offre spéciale")));
  // With HTML alone the plain text is empty: nothing is drawn from the HTML in its place.
  EXPECT_EQ(m.TexteCorps(), QString());

  CourrielTest alt = seul;
  // The HTML stays and a text part joins it, so both are found, each by its own method.
  alt.sansTexte = false;
  alt.texte = QStringLiteral("Offre en texte");
  const MessageRecu n = alt.Message();
  EXPECT_TRUE(n.APartieHtml());
  EXPECT_EQ(n.TexteCorps(), QStringLiteral("Offre en texte"));
}

TEST_F(MessageRecuTest, EncodagesDuCorps) {
  // The first two cases declare their charset and transfer encoding. The last two declare no
  // charset: bytes that form valid UTF-8 are read as such (C3 BB is û), otherwise FB gives û and
  // 80 gives €.
  const struct {
    const char* entetes;
    QByteArray corps;
    const char16_t* attendu;
  } cas[] = {
      {"Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable", "D=C3=A9j=C3=A0 vu",
       u"Déjà vu"},
      {"Content-Type: text/plain; charset=iso-8859-1\r\nContent-Transfer-Encoding: base64",
       QByteArray("Fran\xe7ois").toBase64(), u"François"},
      // 8-bit text without a declared charset: Windows-1252.
      {"Content-Type: text/plain\r\nContent-Transfer-Encoding: 8bit", "Co\xfbt 5\x80", u"Coût 5€"},
      {"Content-Type: text/plain\r\nContent-Transfer-Encoding: 8bit", "Co\xc3\xbbt", u"Coût"},
  };
  for (const auto& c : cas) {
    const QByteArray brut = QByteArray("From: a@b.fr\r\nSubject: x\r\nMIME-Version: 1.0\r\n") + c.entetes + "\r\n\r\n" +
                            c.corps + "\r\n";
    // The line end added after the body is not part of what is compared, hence the trim.
    EXPECT_EQ(MessageRecu::DepuisOctets(brut).TexteCorps().trimmed(), QString::fromUtf16(c.attendu)) << c.entetes;
  }
}

TEST_F(MessageRecuTest, ExpediteurEtDateIllisibles) {
  // A group of addresses gives no sender at all rather than its first member. An address in angle
  // brackets with no name is read.
  const struct {
    const char* de;
    const char* date;
    const char* adresse;
    bool date_lue;
  } cas[] = {
      {"Equipe: a@b.fr, c@d.fr;", "Tue, 10 Mar 2026 09:30:15 +0100", "", true},
      {"", "pas une date", "", false},
      {"<seul@b.fr>", "", "seul@b.fr", false},
  };
  for (const auto& c : cas) {
    QByteArray brut = QByteArray("From: ") + c.de + "\r\nSubject: x\r\n";
    // An empty date leaves the header out, which is another case than a header whose text is not a
    // date. Both must give an empty DateTexte and an invalid Date.
    if (*c.date) brut += QByteArray("Date: ") + c.date + "\r\n";
    brut += "\r\ncorps\r\n";
    const MessageRecu m = MessageRecu::DepuisOctets(brut);
    EXPECT_EQ(m.AdresseExpediteur(), QString::fromLatin1(c.adresse)) << c.de;
    EXPECT_EQ(m.DateTexte().isEmpty(), !c.date_lue) << c.date;
    EXPECT_EQ(m.Date().isValid(), c.date_lue) << c.date;
  }
}

TEST_F(MessageRecuTest, EmlIdentiqueAuxOctetsRecus) {
  CourrielTest c;
  c.date = kDate;
  // Bare line feeds on purpose: the texts are converted to CRLF when read, but the copy on disk
  // must keep the bytes as they came.
  c.finsLF = true;
  const QByteArray brut = c.Octets();
  const QString chemin = Dossier(QStringLiteral("eml")) + QStringLiteral("/EMail1.eml");
  ASSERT_TRUE(c.Message().EnregistrerEml(chemin));
  EXPECT_EQ(LireOctets(chemin), brut);
  // Reading the copy back gives the same key, so a stored mail is still recognised as the one
  // received.
  const MessageRecu relu = MessageRecu::DepuisFichier(chemin);
  EXPECT_EQ(relu.CleGlobale(), c.Message().CleGlobale());

  const MessageRecu sansDossier = c.Message();
  // The parent folder is not created: the call returns false and leaves a reason in
  // DerniereErreur.
  EXPECT_FALSE(sansDossier.EnregistrerEml(Racine() + QStringLiteral("/absent/EMail1.eml")));
  EXPECT_FALSE(sansDossier.DerniereErreur().isEmpty());
  // A missing file gives a message that is not loaded, to be tested with EstCharge.
  EXPECT_FALSE(MessageRecu::DepuisFichier(Racine() + QStringLiteral("/absent.eml")).EstCharge());
}

// The copy replaces a file of its name in one step, and leaves neither a
// temporary file nor a changed target when it cannot be written: an older
// copy, the target taken by a folder, the temporary name taken by a folder.
TEST_F(MessageRecuTest, EmlRemplaceSansRienLaisserAMoitie) {
  CourrielTest c;
  c.date = kDate;
  const QByteArray brut = c.Octets();
  const QDir dossier(Dossier(QStringLiteral("remplace")));
  struct Cas {
    const char* nom;
    // The first two say what a folder occupies before the call, the target or the ".part" name
    // beside it; the last is the result expected.
    bool dossierCible, dossierProvisoire, reussit;
  };
  for (const Cas& cas : {Cas{"ancien.eml", false, false, true}, Cas{"cible-dossier.eml", true, false, false},
                         Cas{"provisoire-dossier.eml", false, true, false}}) {
    const QString chemin = dossier.filePath(QString::fromLatin1(cas.nom));
    // A folder at the target cannot be replaced by a file. In the other cases an older copy is
    // there, so a failure can be seen to leave its content alone.
    if (cas.dossierCible) {
      ASSERT_TRUE(dossier.mkdir(QString::fromLatin1(cas.nom)));
    } else {
      QFile ancien(chemin);
      ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
      ancien.write("une copie plus ancienne");
    }
    // The new copy is written under the target's name with ".part" added, so a folder of that name
    // stops it before the target is touched.
    if (cas.dossierProvisoire) {
      ASSERT_TRUE(dossier.mkdir(QString::fromLatin1(cas.nom) + QStringLiteral(".part")));
    }
    const MessageRecu m = c.Message();
    EXPECT_EQ(m.EnregistrerEml(chemin), cas.reussit) << cas.nom;
    // The error text must be empty on success and filled on failure, never the reverse.
    EXPECT_EQ(m.DerniereErreur().isEmpty(), cas.reussit) << cas.nom;
    const QByteArray attendu = cas.reussit ? brut : QByteArray("une copie plus ancienne");
    if (cas.dossierCible) {
      EXPECT_TRUE(QFileInfo(chemin).isDir()) << cas.nom;
    } else {
      EXPECT_EQ(LireOctets(chemin), attendu) << cas.nom;
    }
    const QFileInfo provisoire(chemin + QStringLiteral(".part"));
    // After the call nothing may be left under the ".part" name, except the folder put there by
    // the test, which must not be removed either.
    EXPECT_EQ(provisoire.exists(), cas.dossierProvisoire) << cas.nom;
    EXPECT_EQ(provisoire.isDir(), cas.dossierProvisoire) << cas.nom;
  }
}

TEST_F(MessageRecuTest, PiecesJointesSousDesNomsSurs) {
  // Three attachments after the text: one whose name climbs out of the folder, one with its name
  // percent-encoded in UTF-8, and one without a name.
  const QByteArray brut =
      "From: a@b.fr\r\nSubject: pj\r\nMIME-Version: 1.0\r\n"
      "Content-Type: multipart/mixed; boundary=\"L\"\r\n\r\n"
      "--L\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nle corps\r\n"
      "--L\r\nContent-Type: application/pdf\r\nContent-Disposition: attachment; filename=\"../../etc/passwd\"\r\n"
      "Content-Transfer-Encoding: base64\r\n\r\n" +
      QByteArray("%PDF-1").toBase64() +
      "\r\n--L\r\nContent-Type: application/octet-stream\r\nContent-Disposition: attachment; "
      "filename*=UTF-8''devis%20n%C2%B0%201.txt\r\n\r\nun\r\n"
      "--L\r\nContent-Type: image/png\r\nContent-Disposition: attachment\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
      QByteArray("PNG").toBase64() + "\r\n--L--\r\n";
  const MessageRecu m = MessageRecu::DepuisOctets(brut);
  // The line end before a boundary belongs to the boundary, so the text stops at "corps".
  EXPECT_EQ(m.TexteCorps(), QStringLiteral("le corps"));
  const QString dossier = Dossier(QStringLiteral("pj"));
  // The result is not a count: it is 1 here with three files written, and 0 below when the folder
  // does not exist.
  EXPECT_EQ(m.EnregistrerPiecesJointes(dossier + u'/'), 1);
  // Of "../../etc/passwd" the last part alone remains, so the file lands in the folder asked for.
  // The nameless one is numbered by its place among the attachments: the text is not counted,
  // which gives 3.
  EXPECT_EQ(QDir(dossier).entryList(QDir::Files, QDir::Name),
            (QStringList{QStringLiteral("devis n° 1.txt"), QStringLiteral("passwd"), QStringLiteral("piece-jointe-3")}));
  EXPECT_EQ(LireOctets(dossier + QStringLiteral("/passwd")), QByteArray("%PDF-1"));
  EXPECT_EQ(m.EnregistrerPiecesJointes(Racine() + QStringLiteral("/absent")), 0);
}

TEST_F(MessageRecuTest, NomsDeFichiersSurs) {
  const struct {
    const char16_t* nom;
    // Backslashes separate folders as slashes do. Outer blanks, the leading dot, line breaks and
    // the signs ":" and "?" go, while accents and apostrophes stay. For ".." nothing is left, so a
    // caller has to expect an empty name.
    const char16_t* sur;
  } cas[] = {{u"a/b\\c.pdf", u"c.pdf"}, {u"..", u""}, {u" .cache ", u"cache"}, {u"x\r\ny:?.txt", u"xy.txt"},
             {u"Lettre d'été.doc", u"Lettre d'été.doc"}};
  for (const auto& c : cas)
    EXPECT_EQ(CourrierRecu::NomFichierSur(QString::fromUtf16(c.nom)), QString::fromUtf16(c.sur));
}

// The quick validation answers what GLib answers, on the sequences GLib
// refuses (NUL, lone continuation bytes, overlong forms, surrogates, beyond
// U+10FFFF, a character cut by the end) and the ones it takes, each put
// after plain ASCII runs of 0 to 17 bytes so that it falls anywhere among
// the eight bytes read at once, and followed by ASCII or not.
TEST(Utf8Valide, CommeGLibOuQueTombeLeCaractere) {
  // A NUL is written with a length and a character, because a QByteArray made from a plain literal
  // would stop before it.
  const QByteArray sequences[] = {
      QByteArray(),           QByteArray("a"),        QByteArray("\xC3\xA9"),      QByteArray("\xE2\x82\xAC"),
      QByteArray("\xF0\x9F\x98\x80"), QByteArray("\xF4\x8F\xBF\xBF"), QByteArray("\xEF\xBF\xBE"),
      QByteArray("\xEF\xBB\xBF"), QByteArray(1, '\0'), QByteArray("\x80"), QByteArray("\xBF"),
      QByteArray("\xC0\xAF"), QByteArray("\xC1\xBF"), QByteArray("\xE0\x80\xAF"), QByteArray("\xED\xA0\x80"),
      QByteArray("\xF4\x90\x80\x80"), QByteArray("\xF5\x80\x80\x80"), QByteArray("\xF8\x88\x80\x80\x80"),
      QByteArray("\xFF"),   QByteArray("\xC3"),     QByteArray("\xE2\x82"),     QByteArray("\xF0\x9F\x98"),
      QByteArray("\xC3\x28"), QByteArray("\xE9t\xE9"), QByteArray("\xC3\xA9\xC3"), QByteArray("\x7F\x01\x1F"),
  };
  const QByteArray suites[] = {QByteArray(), QByteArray("suite ascii"), QByteArray("\xC3\xA9"), QByteArray(1, '\0')};
  // Seventeen covers two whole groups of eight bytes and one more, so each sequence starts at
  // every place in a group and may also run across two of them.
  for (int avant = 0; avant <= 17; ++avant) {
    for (const QByteArray& sequence : sequences) {
      for (const QByteArray& suite : suites) {
        const QByteArray octets = QByteArray(avant, 'x') + sequence + suite;
        // The length is passed, so GLib also looks past a NUL and refuses it instead of stopping
        // there.
        const bool glib = g_utf8_validate(octets.constData(), gssize(octets.size()), nullptr);
        EXPECT_EQ(CourrierRecu::Utf8Valide(octets.constData(), octets.size()), glib) << octets.toHex().constData();
      }
    }
  }
}

// The line-end check answers whether VersCRLF leaves the text as it is.
TEST(DejaEnCRLF, CommeLaConversion) {
  // Texts with whole CRLF pairs sit beside lone line feeds and carriage returns, at the start, in
  // the middle, at the very end and right next to a good pair, where a check that looks at one
  // neighbour too few would slip.
  const char* const textes[] = {"", "a", "a\r\nb", "a\r\n", "\r\n", "\r\n\r\n", "a\nb", "a\rb", "\n", "\r",
                                "a\r\nb\n", "a\r\nb\r", "\n\r", "a\r\r\nb", "a\r\n\nb", "a\r\n\r"};
  for (const char* texte : textes) {
    const QByteArray octets(texte);
    const QString chaine = QString::fromLatin1(octets);
    const bool attendu = CourrierRecu::VersCRLF(chaine) == chaine;
    // The check exists for QString text and for raw bytes; both must give the same answer on the
    // same characters.
    EXPECT_EQ(CourrierRecu::DejaEnCRLF(QStringView(chaine)), attendu) << octets.toHex().constData();
    EXPECT_EQ(CourrierRecu::DejaEnCRLF(QByteArrayView(octets)), attendu) << octets.toHex().constData();
  }
}
