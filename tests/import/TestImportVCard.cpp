// vCard files as real programs write them: cards written by python3-vobject
// (3.0), hand-made 2.1 and 4.0 cards, cards of the program's own export,
// read to the values the import uses; and the import on a real database:
// the company, the contact and the event, a known address, a refused
// contact that leaves nothing behind.

#include "JournalTest.h"
#include "companies/ExportVCard.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "import/ImportVCard.h"
#include "import/LecteurVCard.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Reprise::CarteVCard;
using Reprise::LireVCard;

namespace {

// Lets an optional be compared with a plain literal and printed readably on failure. A missing
// value becomes "<absent>", which keeps it distinct from a value that is present but empty.
std::string T(const std::optional<QString>& valeur) { return valeur ? valeur->toStdString() : std::string("<absent>"); }

// A card written by python3-vobject: folded lines, escaped ",", ";" and
// "\n", a base64 PHOTO, several TEL and EMAIL with TYPE parameters.
QByteArray CarteVobject() {
  // The card is kept for the whole run, so Python is started once however many tests ask for it.
  // An empty result is not remembered: after a failure the next call tries again.
  static QByteArray carte;
  if (!carte.isEmpty()) return carte;
  // The directory and both files in it disappear when the function returns; only the bytes held in
  // the static survive.
  QTemporaryDir dossier;
  const QString script = dossier.filePath(QStringLiteral("carte.py"));
  QFile f(script);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  // In a raw string the \n of the note reaches Python as an escape, and Python makes the line
  // break. The script must not contain a closing parenthesis followed by a double quote, which
  // would end the literal. The photo is 256 * 40 = 10240 bytes, enough to spread its base64 over
  // many folded lines.
  f.write(R"(import sys, vobject
c = vobject.vCard()
c.add('n').value = vobject.vcard.Name(family="D'Arcy", given='Hélène')
c.add('fn').value = "Hélène D'Arcy"
c.add('org').value = ["Société Générale d'Études, Techniques; et Économiques du Grand Sud-Ouest", 'Direction']
c.add('title').value = 'Responsable, achats'
t = c.add('tel'); t.value = '01 23 45 67 89'; t.type_param = ['WORK', 'VOICE']
t = c.add('tel'); t.value = '06 12 34 56 78'; t.type_param = 'CELL'
e = c.add('email'); e.value = 'h.darcy@sgetes.fr'; e.type_param = ['INTERNET', 'PREF']
e = c.add('email'); e.value = 'helene@gmail.com'; e.type_param = 'HOME'
c.add('adr').value = vobject.vcard.Address(street="12 rue de l'Église", city='Toulouse', code='31000', country='France')
c.add('note').value = 'Ligne 1\nDupont, Fils; associés'
p = c.add('photo'); p.value = bytes(range(256)) * 40; p.encoding_param = 'b'; p.type_param = 'PNG'
open(sys.argv[1], 'wb').write(c.serialize().encode('utf-8'))
)");
  // Closing flushes the script to disk before Python opens it; otherwise the file would stay open
  // until the function returns.
  f.close();
  const QString sortie = dossier.filePath(QStringLiteral("carte.vcf"));
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"), {script, sortie});
  // The function returns a value, so the googletest ASSERT macros, which need a void function,
  // cannot be used. A failed step is recorded and execution goes on to the next one.
  EXPECT_TRUE(python.waitForFinished(60000));
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  QFile lu(sortie);
  EXPECT_TRUE(lu.open(QIODevice::ReadOnly)) << "python3-vobject n'a pas écrit la carte";
  carte = lu.readAll();
  return carte;
}

// Puts several 2.1 habits in one card. The charset changes from line to line: é is =C3=A9 in N but
// =E9 in FN. The final "=" of the ORG line is a soft break, so "Lang" and "uedoc" join into
// "Languedoc". The photo continues on lines without a leading space and ends at the blank line,
// after which EMAIL must still be read. The note declares no charset although its bytes are UTF-8.
const QByteArray kCarte21 =
    "BEGIN:VCARD\r\n"
    "VERSION:2.1\r\n"
    "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:D'Arcy;H=C3=A9l=C3=A8ne\r\n"
    "FN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:H=E9l=E8ne D'Arcy\r\n"
    "ORG;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Soci=C3=A9t=C3=A9 du Lang=\r\n"
    "uedoc\r\n"
    "TEL;WORK;VOICE:01 23 45 67 89\r\n"
    "TEL;CELL:06 12 34 56 78\r\n"
    "PHOTO;ENCODING=BASE64;TYPE=JPEG:/9j/4AAQSkZJRgABAQEASABIAAD\r\n"
    "AAQSkZJRgABAQEASABIAADAAQSkZJRgABAQEASABIAAD\r\n"
    "AAQSkZJRgABAQEASABIAAD\r\n"
    "\r\n"
    "EMAIL;INTERNET:helene@langue.fr\r\n"
    "NOTE;ENCODING=QUOTED-PRINTABLE:Caf=C3=A9 du port=0D=0Aau coin\r\n"
    "END:VCARD\r\n";

// Has bare LF line ends, property groups such as "item1.", an escaped comma in ORG and phone
// numbers given as tel: URIs. The first TEL has no type, so its number is expected among the other
// phones and not as the work number.
const QByteArray kCarte40 =
    "BEGIN:VCARD\n"
    "VERSION:4.0\n"
    "FN:Jean Dupont\n"
    "ORG:Dupont\\, Fils;Atelier\n"
    "item1.TEL;VALUE=uri:tel:+33-1-23-45-67-89\n"
    "item1.X-ABLabel:Standard\n"
    "TEL;TYPE=cell;VALUE=uri:tel:+33612345678\n"
    "EMAIL;PREF=1:jean@dupont-fils.fr\n"
    "EMAIL:jean.dupont@gmail.com\n"
    "item2.ADR;TYPE=work:;;3 place d'Armes;Nantes;;44000;France\n"
    "END:VCARD\n";

}  // namespace

TEST(LecteurVCard, LesCartesDesProgrammes) {
  // One row per card with the value expected in each field, "<absent>" where the card has none.
  // ORG keeps its first component only: "Direction" and "Atelier" are dropped. Line breaks inside
  // a note come back as CR LF, whether the card wrote them as an escape or as =0D=0A.
  struct Cas {
    const char* nom;
    QByteArray octets;
    const char *attenduNom, *organisation, *travail, *mobile, *autre, *email, *note, *rue, *ville, *cp;
  } cas[] = {
      {"vobject 3.0", CarteVobject(), "Hélène D'Arcy",
       "Société Générale d'Études, Techniques; et Économiques du Grand Sud-Ouest", "01 23 45 67 89", "06 12 34 56 78",
       "<absent>", "h.darcy@sgetes.fr", "Ligne 1\r\nDupont, Fils; associés", "12 rue de l'Église", "Toulouse", "31000"},
      {"2.1 quoted-printable", kCarte21, "Hélène D'Arcy", "Société du Languedoc", "01 23 45 67 89", "06 12 34 56 78",
       "<absent>", "helene@langue.fr", "Café du port\r\nau coin", "<absent>", "<absent>", "<absent>"},
      {"4.0 groupes", kCarte40, "Jean Dupont", "Dupont, Fils", "<absent>", "+33612345678", "+33-1-23-45-67-89",
       "jean@dupont-fils.fr", "<absent>", "3 place d'Armes", "Nantes", "44000"},
  };
  for (const Cas& c : cas) {
    const CarteVCard carte = LireVCard(c.octets);
    EXPECT_EQ(T(carte.nom), c.attenduNom) << c.nom;
    EXPECT_EQ(T(carte.organisation), c.organisation) << c.nom;
    EXPECT_EQ(T(carte.telTravail), c.travail) << c.nom;
    EXPECT_EQ(T(carte.telMobile), c.mobile) << c.nom;
    EXPECT_EQ(T(carte.telAutre), c.autre) << c.nom;
    EXPECT_EQ(T(carte.email), c.email) << c.nom;
    EXPECT_EQ(T(carte.note), c.note) << c.nom;
    // ADR components are counted from 0: street is 2, city 3 and postal code 5. In ";;3 place
    // d'Armes;Nantes;;44000;France" the two leading semicolons stand for empty components 0 and 1,
    // and the region at 4 is empty. A card without ADR gives "<absent>" for all three.
    const auto composante = [&](int i) { return carte.adresse ? std::optional<QString>(carte.adresse->value(i)) : std::nullopt; };
    EXPECT_EQ(T(composante(2)), c.rue) << c.nom;
    EXPECT_EQ(T(composante(3)), c.ville) << c.nom;
    EXPECT_EQ(T(composante(5)), c.cp) << c.nom;
    // Nothing of the photo anywhere.
    for (const auto& valeur : {carte.nom, carte.organisation, carte.email, carte.note, carte.titre})
      EXPECT_FALSE(valeur && valeur->contains(QStringLiteral("AAQSkZJR"))) << c.nom;
  }
}

TEST(LecteurVCard, LesCasDeLaLectureLigneALigne) {
  // Each row isolates one rule. A fax number stays out of the work field even when typed
  // "work,fax"; cell goes to the mobile; home, voice alone or no type go to the other phone. Among
  // equals the first wins unless a later one carries PREF. FN wins over N whichever comes first,
  // and without FN the name is built from N as given name then family name, leaving out the "M."
  // prefix.
  struct Cas {
    const char* nom;
    // Many rows have no BEGIN or END line, and one lacks even a final line break, yet they must be
    // read. The UTF-16 row has 8 code units after the byte order mark, hence 16 bytes; they are
    // copied from memory, which matches that mark on a little-endian machine. In the cp1252 row a
    // lone E9 byte followed by a space is not valid UTF-8 and must still give é.
    QByteArray octets;
    // A pointer to member, so each row names the one field it checks and a single loop serves the
    // whole table.
    std::optional<QString> CarteVCard::*valeur;
    const char* attendu;
  } cas[] = {
      {"la premiere carte", "BEGIN:VCARD\r\nFN:Premier\r\nEND:VCARD\r\nBEGIN:VCARD\r\nFN:Second\r\nEND:VCARD\r\n", &CarteVCard::nom,
       "Premier"},
      {"LF seuls", "BEGIN:VCARD\nFN:Jean Dupont\nEMAIL:j@d.fr\nEND:VCARD\n", &CarteVCard::email, "j@d.fr"},
      {"TEL travail", "TEL;TYPE=WORK,VOICE:01 23 45 67 89\r\n", &CarteVCard::telTravail, "01 23 45 67 89"},
      {"TEL cellulaire", "TEL;TYPE=CELL:06 12 34 56 78\r\n", &CarteVCard::telMobile, "06 12 34 56 78"},
      {"TEL voice", "TEL;VOICE:01 23 45 67 89\r\n", &CarteVCard::telAutre, "01 23 45 67 89"},
      {"TEL home voice garde le mobile", "TEL;CELL:06 98 76 54 32\r\nTEL;HOME;VOICE:01 11 11 11 11\r\n",
       &CarteVCard::telMobile, "06 98 76 54 32"},
      {"TEL 3.0 types répétés", "TEL;TYPE=home;TYPE=cell:06 11 22 33 44\r\n", &CarteVCard::telMobile, "06 11 22 33 44"},
      {"TEL 4.0 entre guillemets", "TEL;TYPE=\"work,voice\";VALUE=uri:tel:+33-1-23\r\n", &CarteVCard::telTravail, "+33-1-23"},
      {"TEL fax", "TEL;TYPE=work,fax:01 99 99 99 99\r\nTEL;WORK:01 23 45 67 89\r\n", &CarteVCard::fax, "01 99 99 99 99"},
      {"TEL fax n'est pas le travail", "TEL;TYPE=work,fax:01 99 99 99 99\r\nTEL;WORK:01 23 45 67 89\r\n",
       &CarteVCard::telTravail, "01 23 45 67 89"},
      {"TEL préféré", "TEL;WORK:01 00 00 00 01\r\nTEL;WORK;PREF:01 00 00 00 02\r\n", &CarteVCard::telTravail,
       "01 00 00 00 02"},
      {"TEL premier", "TEL;WORK:01 00 00 00 01\r\nTEL;WORK:01 00 00 00 02\r\n", &CarteVCard::telTravail, "01 00 00 00 01"},
      {"EMAIL premier sans PREF", "EMAIL;TYPE=work:pro@acme.fr\r\nEMAIL;TYPE=home:moi@gmail.com\r\n", &CarteVCard::email,
       "pro@acme.fr"},
      {"EMAIL PREF 2.1", "EMAIL;INTERNET:moi@gmail.com\r\nEMAIL;INTERNET;PREF:pro@acme.fr\r\n", &CarteVCard::email,
       "pro@acme.fr"},
      {"N par composantes", "FN:Hélène Lefèvre-Dubois\r\nN:Lefèvre-Dubois;Hélène;Marie;;\r\n", &CarteVCard::nomFamille,
       "Lefèvre-Dubois"},
      {"N prénoms", "FN:Hélène Lefèvre-Dubois\r\nN:Lefèvre-Dubois;Hélène;Marie;;\r\n", &CarteVCard::prenom, "Hélène Marie"},
      {"N sans FN", "N:Dupont;Jean;;M.;\r\n", &CarteVCard::nom, "Jean Dupont"},
      {"TEL home", "TEL;HOME:01 23 45 67 89\r\n", &CarteVCard::telAutre, "01 23 45 67 89"},
      {"TEL nu", "TEL:01 23 45 67 89\r\n", &CarteVCard::telAutre, "01 23 45 67 89"},
      {"minuscules", "n:Dupont\r\n", &CarteVCard::nom, "Dupont"},
      {"N puis FN", "N:Dupont;Jean\r\nFN:Jean Dupont\r\n", &CarteVCard::nom, "Jean Dupont"},
      {"FN puis N", "FN:Jean Dupont\r\nN:Dupont;Jean\r\n", &CarteVCard::nom, "Jean Dupont"},
      {"ligne pliee", "NOTE:un texte \r\n qui continue\r\n", &CarteVCard::note, "un texte qui continue"},
      {"utf-16", QByteArray("\xFF\xFE") + QByteArray::fromRawData(reinterpret_cast<const char*>(u"FN:Zoé\r\n"), 16),
       &CarteVCard::nom, "Zoé"},
      {"cp1252", "FN:Zo\xE9 Martin\r\n", &CarteVCard::nom, "Zoé Martin"},
      {"echappements", "NOTE:a\\, b\\; c\\\\ d\r\n", &CarteVCard::note, "a, b; c\\ d"},
      {"sans fin", "FN:Seul", &CarteVCard::nom, "Seul"},
  };
  // Unfolding removes the line break and one space only: "un texte " followed by "  qui continue"
  // minus its fold keeps a single space between the words, because the first line already ended
  // with one.
  for (const Cas& c : cas) EXPECT_EQ(T(LireVCard(c.octets).*(c.valeur)), c.attendu) << c.nom;
}

TEST(LecteurVCard, LesCartesDeLExportSeRelisent) {
  // The values are picked for what the writer must escape and the reader must undo: a comma in the
  // job title, a semicolon in the company name that must not be taken for an ORG component break,
  // and apostrophes and accents throughout.
  FicheVCard fiche;
  fiche.nom = QStringLiteral("D'Arcy");
  fiche.prenom = QStringLiteral("Hélène");
  fiche.fonction = QStringLiteral("Directrice, achats");
  fiche.email = QStringLiteral("h.darcy@atelier.fr");
  fiche.telephone = QStringLiteral("01 23 45 67 89");
  fiche.mobile = QStringLiteral("06 12 34 56 78");
  fiche.societe = QStringLiteral("L'Atelier « Dupré; Fils »");
  fiche.adresse1 = QStringLiteral("12 rue de l'Église");
  fiche.cp = QStringLiteral("69002");
  fiche.ville = QStringLiteral("Lyon");
  // Long enough to be folded, with characters that take two bytes in UTF-8, so a fold counted in
  // bytes may fall near one of them.
  fiche.remarques = QStringLiteral("Une remarque assez longue pour que la ligne soit pliée à soixante-quinze octets, "
                                   "avec des accents éèà");
  const CarteVCard carte = LireVCard(ExportVCard::Ecrire({fiche}));
  EXPECT_EQ(T(carte.organisation), "L'Atelier « Dupré; Fils »");
  EXPECT_EQ(T(carte.titre), "Directrice, achats");
  EXPECT_EQ(T(carte.email), "h.darcy@atelier.fr");
  EXPECT_EQ(T(carte.telMobile), "06 12 34 56 78");
  ASSERT_TRUE(carte.adresse);
  EXPECT_EQ(carte.adresse->value(2).toStdString(), "12 rue de l'Église");
  EXPECT_EQ(carte.adresse->value(3).toStdString(), "Lyon");
  EXPECT_EQ(carte.adresse->value(5).toStdString(), "69002");
  // The order of given name and family name is left open: both must be in the name, whichever
  // comes first. The ASSERT protects the dereferences that follow.
  ASSERT_TRUE(carte.nom);
  EXPECT_TRUE(carte.nom->contains(QStringLiteral("Hélène"))) << T(carte.nom);
  EXPECT_TRUE(carte.nom->contains(QStringLiteral("D'Arcy"))) << T(carte.nom);
  // The note is compared only when the card carries one, and must then match the original text
  // after unfolding.
  if (carte.note) EXPECT_EQ(T(carte.note), fiche.remarques.toStdString());
}

namespace {

// Imports cards into the test database that the base fixture provides. Importer() writes the bytes
// to a file and calls the import directly with a fixed user name, so a test can inspect the
// returned issue; Toutes() then reads the tables back as text. Tests that need the message shown
// to the user call the global ImporterVCard instead.
class ImportVCardTest : public JournalTest {
 protected:
  // A second card under the same name replaces the first, as Truncate empties the file. The file
  // is closed on return, so the import finds all of the bytes on disk.
  QString Carte(const QByteArray& octets, const QString& nom = QStringLiteral("carte.vcf")) {
    const QString chemin = QDir(Dossier(QStringLiteral("cartes"))).filePath(nom);
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(octets);
    return chemin;
  }
  Reprise::IssueVCard Importer(const QByteArray& octets) {
    return Reprise::ImporterVCard(*base, Carte(octets), QStringLiteral("marc"));
  }
  // Rows come back with their columns joined by "|". Converting them to std::string makes
  // googletest print readable text when a comparison fails.
  std::vector<std::string> Toutes(const QString& sql) {
    std::vector<std::string> lignes;
    for (const QString& l : Lignes(sql)) lignes.push_back(l.toStdString());
    return lignes;
  }
};

}  // namespace

TEST_F(ImportVCardTest, UneCarteDevientSocieteContactEtHistorique) {
  const Reprise::IssueVCard issue = Importer(CarteVobject());
  ASSERT_TRUE(issue.reussi);
  EXPECT_TRUE(issue.ecrit);
  // The company name is normalised: capitals, no accents, punctuation turned into single spaces,
  // so "Études, Techniques; et" becomes "ETUDES TECHNIQUES ET". quote() makes a NULL DateClient
  // visible as text, where the empty Adresse2 just leaves nothing between two bars. The creation
  // date is stored at midnight.
  EXPECT_EQ(Toutes(QStringLiteral("SELECT Num, RaisonSociale, Adresse1, Adresse2, CP, Ville, Pays, quote(DateClient), NomContact, "
                                  "Telephone, DateCreation, Email, Categorie FROM Societes")),
            std::vector<std::string>({std::to_string(issue.numSoc) +
                                      "|SOCIETE GENERALE D ETUDES TECHNIQUES ET ECONOMIQUES DU GRAND SUD OUEST|12 rue de l'Église||31000|"
                                      "Toulouse|France|NULL|Hélène D'Arcy|01 23 45 67 89|2026-12-17 00:00:00|h.darcy@sgetes.fr|"
                                      "DRAG AND DROP VCARD"}));
  // The contact's phone column stays empty: the work number goes to the company, the mobile to the
  // contact, and the preferred address to both.
  EXPECT_EQ(Toutes(QStringLiteral("SELECT NumSoc, Nom, Prenom, Fonction, Telephone, Mobile, Email FROM Contacts")),
            std::vector<std::string>({std::to_string(issue.numSoc) +
                                      "|D'Arcy|Hélène|Responsable, achats||06 12 34 56 78|h.darcy@sgetes.fr"}));
  // Unlike the company's creation date, the event keeps the time of day. Its user is "Systeme";
  // the person who imported the card appears in the detail text.
  EXPECT_EQ(Toutes(QStringLiteral("SELECT NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail FROM Evenements")),
            std::vector<std::string>({std::to_string(issue.numSoc) +
                                      "|2026-12-17 10:07:23|2026-12-17 10:07:23|Systeme|Création par fichier VCF, par marc"}));
  // The same card again writes nothing.
  const Reprise::IssueVCard encore = Importer(CarteVobject());
  // An address that is already known is not a failure: reussi stays true, ecrit tells that nothing
  // was written, and the company number is 0.
  EXPECT_TRUE(encore.reussi);
  EXPECT_FALSE(encore.ecrit);
  EXPECT_EQ(encore.numSoc, 0);
  EXPECT_EQ(Toutes(QStringLiteral("SELECT count(*) FROM Contacts")), std::vector<std::string>({"1"}));
}

TEST_F(ImportVCardTest, LesNomsEtLaSocieteDesCartes) {
  // Shows how a full name is split. "Jean Dupont" and "Dupont Jean" give the same contact, so the
  // given name is recognised by the word and not by its place; a single word goes to Nom. When N
  // is present its components win, middle name included. NomContact keeps the name as the card
  // reads, a card without ORG gives a blank RaisonSociale, and HTML entities in the note are
  // decoded into Free4.
  struct Cas {
    const char* nom;
    QByteArray octets;
    const char* contact;  // Nom|Prenom
    const char* societe;  // RaisonSociale|NomContact|Free4
  } cas[] = {
      {"prenom connu", "FN:Jean Dupont\r\nEMAIL:a@x.fr\r\n", "Dupont|Jean", "|Jean Dupont|"},
      {"nom d'abord", "FN:Dupont Jean\r\nEMAIL:b@x.fr\r\n", "Dupont|Jean", "|Dupont Jean|"},
      {"prenom compose", "FN:Jean-Pierre Martin de la Tour\r\nEMAIL:c@x.fr\r\n", "Martin de la Tour|Jean-Pierre",
       "|Jean-Pierre Martin de la Tour|"},
      {"N seul", "N:Dupont;Jean;;;\r\nEMAIL:d@x.fr\r\n", "Dupont|Jean", "|Jean Dupont|"},
      // N after FN, as python's vobject and web address books write it.
      {"FN puis N composé", "FN:Hélène Lefèvre-Dubois\r\nN:Lefèvre-Dubois;Hélène;Marie;;\r\nEMAIL:g@x.fr\r\n",
       "Lefèvre-Dubois|Hélène Marie", "|Hélène Lefèvre-Dubois|"},
      {"nom seul", "FN:Dupont\r\nEMAIL:e@x.fr\r\nORG:L'Atelier du Bois\r\n", "Dupont|", "L ATELIER DU BOIS|Dupont|"},
      {"note decodee", "FN:Zoé\r\nEMAIL:f@x.fr\r\nORG:Port\r\nNOTE:Caf&eacute; du port\r\n", "Zoé|", "PORT|Zoé|Café du port"},
  };
  for (const Cas& c : cas) {
    // Both tables are emptied before each case, so the queries below return exactly one row, the
    // one this card produced.
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Societes")));
    ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Contacts")));
    const Reprise::IssueVCard issue = Importer(QByteArray("BEGIN:VCARD\r\n") + c.octets + "END:VCARD\r\n");
    ASSERT_TRUE(issue.ecrit) << c.nom;
    EXPECT_EQ(Toutes(QStringLiteral("SELECT Nom, Prenom FROM Contacts")), std::vector<std::string>({c.contact})) << c.nom;
    EXPECT_EQ(Toutes(QStringLiteral("SELECT RaisonSociale, NomContact, Free4 FROM Societes")), std::vector<std::string>({c.societe}))
        << c.nom;
  }
}

TEST_F(ImportVCardTest, UneSocieteExistanteEstRetrouvee) {
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Societes (RaisonSociale) VALUES ('ACME')")));
  // Read straight after the INSERT, before the import adds rows of its own and changes the last
  // number.
  const qint64 acme = base->DernierNum();
  const Reprise::IssueVCard issue = Importer("BEGIN:VCARD\r\nFN:Jean Dupont\r\nORG:Acme\r\nEMAIL:j@acme.fr\r\nEND:VCARD\r\n");
  // "Acme" on the card is normalised to "ACME" and matches the existing row, so the contact is
  // attached to it and no second company appears.
  EXPECT_EQ(issue.numSoc, acme);
  EXPECT_EQ(Toutes(QStringLiteral("SELECT count(*) FROM Societes")), std::vector<std::string>({"1"}));
  EXPECT_EQ(Toutes(QStringLiteral("SELECT NumSoc FROM Contacts")), std::vector<std::string>({std::to_string(acme)}));
}

TEST_F(ImportVCardTest, SansFichierRienNEstEcritSansNomLaSocieteSeule) {
  const Reprise::IssueVCard absente =
      Reprise::ImporterVCard(*base, Racine() + QStringLiteral("/absente.vcf"), QStringLiteral("marc"));
  // A missing file counts as success with nothing to report, so the user would get no message.
  EXPECT_TRUE(absente.reussi);
  EXPECT_EQ(Reprise::MessageFinVCard(absente), QString());
  // With a company but no person, the company takes the address and its creation event is written,
  // but no contact is made.
  const Reprise::IssueVCard issue = Importer("BEGIN:VCARD\r\nORG:Acme\r\nEMAIL:j@acme.fr\r\nEND:VCARD\r\n");
  EXPECT_TRUE(issue.reussi);
  EXPECT_TRUE(issue.ecrit);
  EXPECT_EQ(Toutes(QStringLiteral("SELECT RaisonSociale, Email FROM Societes")), std::vector<std::string>({"ACME|j@acme.fr"}));
  EXPECT_EQ(Toutes(QStringLiteral("SELECT count(*) FROM Contacts")), std::vector<std::string>({"0"}));
  EXPECT_EQ(Toutes(QStringLiteral("SELECT count(*) FROM Evenements")), std::vector<std::string>({"1"}));
}

// Every card of a file; what was not imported is said, card by card.
TEST_F(ImportVCardTest, ToutesLesCartesDUnFichierEtLeMessageDeFin) {
  // Makes the second card's address known beforehand. This contact belongs to company 0, which
  // does not exist, so the JOIN below leaves it out of the result.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Email) VALUES (0, 'Roy', 'lea@roy.fr')")));
  // Four cards with one fate each: a new company and contact, a known address, a card with neither
  // name nor company, and a second contact for the company the first card has just created.
  const QByteArray fichier =
      "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jean Dupont\r\nN:Dupont;Jean;;;\r\nORG:Acme\r\nEMAIL:jean@acme.fr\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Léa Roy\r\nEMAIL:lea@roy.fr\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nNOTE:rien d'autre\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Zoé Martin\r\nN:Martin;Zoé;;;\r\nORG:Acme\r\nEMAIL:zoe@acme.fr\r\nEND:VCARD\r\n";
  const Reprise::IssueVCard issue = Importer(fichier);
  EXPECT_EQ(issue.cartes, 4);
  EXPECT_EQ(issue.importees, 2);
  EXPECT_EQ(Toutes(QStringLiteral("SELECT c.Nom, c.Prenom, s.RaisonSociale FROM Contacts c JOIN Societes s ON s.Num = c.NumSoc "
                                  "ORDER BY c.Num")),
            std::vector<std::string>({"Dupont|Jean|ACME", "Martin|Zoé|ACME"}));
  // A card that was left out is named by its person, or by its position in the file, counted from
  // 1, when it has no name.
  EXPECT_EQ(Reprise::MessageFinVCard(issue).toStdString(),
            "2 carte(s) de visite importée(s), 2 non importée(s) :\n"
            "Léa Roy : adresse e-mail déjà connue\n"
            "carte 3 : ni nom ni société.");
  // Through the entry the screens call, the message is shown.
  ASSERT_TRUE(ImporterVCard(Carte(fichier, QStringLiteral("encore.vcf"))));
  // On the second pass all four cards are left out: the addresses of Jean and Zoé became known
  // during the first. The call still returns true, since leaving out known cards is not an error.
  ASSERT_FALSE(reponses->Textes().isEmpty());
  EXPECT_TRUE(reponses->Textes().back().startsWith(QStringLiteral("0 carte(s) de visite importée(s), 4 non importée(s)")))
      << reponses->Textes().back().toStdString();
}

// A contact the database refuses: neither the company nor its event stays.
TEST_F(ImportVCardTest, UnContactRefuseNeLaisseRien) {
  // Aborts every insertion into Contacts. The other tables still accept rows, so the zero counts
  // below show that whatever was written for this card is undone together with the contact.
  ASSERT_TRUE(base->Executer(QStringLiteral("CREATE TRIGGER RefusContact BEFORE INSERT ON Contacts BEGIN "
                                            "SELECT RAISE(ABORT, 'refus du test'); END")));
  const Reprise::IssueVCard issue = Importer("BEGIN:VCARD\r\nFN:Jean Dupont\r\nORG:Acme\r\nEMAIL:j@acme.fr\r\nEND:VCARD\r\n");
  EXPECT_FALSE(issue.reussi);
  EXPECT_EQ(Toutes(QStringLiteral("SELECT count(*) FROM Societes")), std::vector<std::string>({"0"}));
  EXPECT_EQ(Toutes(QStringLiteral("SELECT count(*) FROM Evenements")), std::vector<std::string>({"0"}));
  EXPECT_EQ(base->Profondeur(), 0);
  // Through the entry the screens use, a refusal by the database gives false, unlike a card left
  // out because its address is known.
  EXPECT_FALSE(ImporterVCard(Carte("BEGIN:VCARD\r\nFN:Jean Dupont\r\nEMAIL:k@acme.fr\r\nEND:VCARD\r\n", QStringLiteral("b.vcf"))));
}
