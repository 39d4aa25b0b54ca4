/*
 * Loads the user names, their e-mail settings and the firm's labels into the shared FormRemote
 * state, answers questions of rights from the database, makes session identifiers and recognises
 * first names. ChargerUtilisateurs must have run before EmailUtilisateur, which reads only the
 * lists it filled. The two rights functions query the database at each call instead, so a changed
 * right counts the next time. When no database can be opened, the loaders leave the state as it
 * was and the rights functions refuse. The first-name tests reduce the name with NormaliserTexte,
 * then compare it with fixed upper-case lists.
 */
#include "remote/ModFonctionnel.h"

#include "core/Base.h"
#include "core/Horloge.h"
#include "core/TraitementChaines.h"
#include "remote/FormRemote.h"
#include "remote/ModSysteme.h"

#include <QSet>
#include <optional>
#include <sodium.h>

namespace remote {

namespace {

// The row 'Systeme' carries the common settings that ChargerParametresSysteme reads through the
// next query, so it is kept out of the list of users.
const QString kUtilisateursSaufSysteme = QStringLiteral("SELECT * FROM Utilisateurs WHERE UserName <> 'Systeme'");
const QString kLigneSysteme = QStringLiteral("SELECT * FROM Utilisateurs WHERE UserName = 'Systeme'");
// Both parameters are logins: the one received, then the same with blanks for its hyphens. More
// than one row can therefore come back, and the callers go through them all until one grants the
// right.
const QString kDroitsDuLogin =
    QStringLiteral("SELECT Droits FROM Utilisateurs WHERE Utilisateur = ? OR Utilisateur = ?");

// The character of Droits that opens the session and team pages.
constexpr qsizetype kPositionDroitReserve = 10;
// The main program's right to create and change events: its third flag.
constexpr int kDroitCreationEvenements = 2;

// The value that follows cle in a settings text, up to the next CR LF or to
// the end; nothing when the key is absent.
std::optional<QString> ValeurParametre(const QString& parametres, const QString& cle) {
  // The first occurrence of the key counts, wherever it stands. The "=" belongs to the key: with
  // it, "LibelleFree1=" cannot match inside "LibelleFree10=".
  const qsizetype debut = parametres.indexOf(cle);
  if (debut < 0) return std::nullopt;
  const qsizetype valeur = debut + cle.size();
  const qsizetype fin = parametres.indexOf(QStringLiteral("\r\n"), valeur);
  // A length of -1 makes mid() take the rest, for a last line without CR LF. "LibelleFree1=Zone"
  // followed by CR LF gives "Zone"; a key with nothing after it gives an empty text, which is not
  // the same answer as an absent key.
  return parametres.mid(valeur, fin < 0 ? -1 : fin - valeur);
}

// A name added here also changes how TrouverSocietesPossibles reads a text: after a word such as
// CHEZ it is no longer looked up as a company or contact name, and it starts the searches by first
// name instead. Some entries hold accents, hence the UTF-8 reading in PrenomsConnus.
const char* const kPrenoms[] = {
    "AARON", "ADELINE", "ADRIAN", "ADRIANA", "ADRIEN", "AGATHE", "AGNES", "AHMED", "ALAIN", "ALAN", "ALBANE",
    "ALBERTO", "ALEJANDRA", "ALEJANDRO", "ALEXANDER", "ALEXANDRA", "ALEXANDRE", "ALEXANDRU", "ALEXIS", "ALFONSO",
    "ALFREDO", "ALICE", "ALINE", "ALVARO", "AMANDA", "AMANDINE", "AMELIE", "ANA", "ANDRE", "ANDREW", "ANGEL", "ANN",
    "ANNA", "ANNE", "ANNICK", "ANNIE", "ANTHONY", "ANTOINE", "ANTONIO", "ARIANE", "ARMANDO", "ARNAUD", "ARTHUR",
    "ARTURO", "ASTRID", "AUDE", "AUDREY", "AUGUSTIN", "AURELIE", "AURELIEN", "AURORE", "AXEL", "AXELLE", "BARBARA",
    "BASTIEN", "BEATRICE", "BENEDICTE", "BENJAMIN", "BENOIT", "BENOÎT", "BERNARD", "BERTRAND", "BETTY", "BILL",
    "BOB", "BORIS", "BRENDA", "BRIAN", "BRIGITTE", "BRUCE", "BRUNO", "CAMILLE", "CARINE", "CARL", "CARLOS", "CARMEN",
    "CAROL", "CAROLE", "CAROLINA", "CAROLINE", "CAROLYN", "CATHERINE", "CECILE", "CECILIA", "CEDRIC", "CELINE",
    "CESAR", "CHARLES", "CHARLOTTE", "CHRIS", "CHRISTELLE", "CHRISTIAN", "CHRISTIANE", "CHRISTINA", "CHRISTINE",
    "CHRISTOPHE", "CHRISTOPHER", "CINDY", "CLAIRE", "CLAUDE", "CLAUDIA", "CLEMENCE", "CLEMENT", "COLETTE",
    "CONSTANTIN", "CORALIE", "CORINNE", "CRAIG", "CYNTHIA", "CYRIL", "CYRILLE", "DAMIEN", "DANIEL", "DANIELLE",
    "DAVID", "DEBORAH", "DEBRA", "DELPHINE", "DENIS", "DENNIS", "DIANA", "DIANE", "DIDIER", "DIMITRI", "DOLORES",
    "DOMINIQUE", "DON", "DONALD", "DONNA", "DORA", "DOROTHY", "DOUGLAS", "DUMITRU", "EDDY", "EDGAR", "EDITH",
    "EDOUARD", "EDUARDO", "EDWARD", "ELISABETH", "ELISE", "ELIZABETH", "ELODIE", "EMILIE", "EMMANUEL", "ENRIQUE",
    "ERIC", "ERIK", "ERNESTO", "ERWAN", "ESTELLE", "ETIENNE", "EUGENE", "EVA", "EVELYN", "EVELYNE", "FABIEN",
    "FABIENNE", "FABRICE", "FANNY", "FERNANDO", "FLOREA", "FLORENCE", "FLORENT", "FLORIAN", "FRANCE", "FRANCINE",
    "FRANCISCO", "FRANCK", "FRANCOIS", "FRANÇOIS", "FRANCOISE", "FRANÇOISE", "FRANCOIS-XAVIER", "FRANK", "FRED",
    "FREDERIC", "FREDERICK", "FREDERIQUE", "GABRIEL", "GABRIELA", "GABRIELLE", "GAEL", "GAETAN", "GARY", "GENEVIEVE",
    "GEOFFROY", "GEORGE", "GEORGES", "GERALD", "GERALDINE", "GERARDO", "GERMAINE", "GHEORGHE", "GILBERTO", "GILLES",
    "GINETTE", "GISELE", "GLORIA", "GREGOIRE", "GREGORY", "GUADALUPE", "GUILLAUME", "GUILLERMO", "GUY", "GWENAELLE",
    "HAROLD", "HARRY", "HECTOR", "HELEN", "HELENE", "HENRY", "HERVE", "HONG", "HORTENSE", "HUBERT", "HUGO", "HUGUES",
    "HUGUETTE", "HUMBERTO", "IGNACIO", "ILIE", "INGRID", "IOAN", "ION", "IONEL", "IRENE", "ISABELLE", "JACK",
    "JACQUELINE", "JACQUES", "JAIME", "JAMES", "JANET", "JANICE", "JASON", "JAVIER", "JEAN", "JEAN-JACQUES",
    "JEAN-LOUIS", "JEAN-MARC", "JEANNE", "JEANNINE", "JEAN-YVES", "JEFFREY", "JENNIFER", "JERÔME", "JERRY",
    "JESSICA", "JESUS", "JOCELYNE", "JOE", "JOEL", "JOELLE", "JOHANN", "JOHANNE", "JOHN", "JONATHAN", "JORGE",
    "JOSE", "JOSÉ", "JOSEPH", "JOSHUA", "JUAN", "JUDITH", "JULIA", "JULIE", "JULIEN", "JULIETTE", "JULIO", "KAREN",
    "KARIM", "KARIN", "KARINE", "KATHERINE", "KATHLEEN", "KATHRYN", "KATHY", "KEITH", "KENNETH", "KEVIN", "LAETITIA",
    "LARRY", "LAURA", "LAURE", "LAURENCE", "LAURENT", "LAURIE", "LAWRENCE", "LESLIE", "LETICIA", "LINDA", "LINE",
    "LIONEL", "LISA", "LISE", "LOÏC", "LOUIS", "LOUISE", "LUC", "LUCIE", "LUDOVIC", "LUIS", "MADELEINE", "MANON",
    "MANUEL", "MARC", "MARGARET", "MARGARITA", "MARGUERITE", "MARIA", "MARÍA", "MARIANNE", "MARIE", "MARIELLE",
    "MARIE-ROSE", "MARIN", "MARIO", "MARION", "MARJORIE", "MARK", "MARTHA", "MARTIN", "MARY", "MARYSE", "MATHIEU",
    "MATHILDE", "MATTHEW", "MATTHIEU", "MAUD", "MAUDE", "MAXIME", "MAXIMILIEN", "MEGANE", "MELANIE", "MELISSA",
    "MICHAEL", "MICHEL", "MICHELLE", "MICKAEL", "MIGUEL", "MIHAI", "MINH", "MOHAMED", "MOHAMMAD", "MOHAMMED",
    "MONICA", "MONIQUE", "MORGAN", "MORGANE", "MURIEL", "MURIELLE", "MYRIAM", "NADIA", "NADINE", "NANCY", "NATHALIE",
    "NELLY", "NICOLAE", "NICOLAS", "NICOLE", "NOEMIE", "NORMA", "ODILE", "OLGA", "OLIVIER", "OSCAR", "PABLO",
    "PAMELA", "PASCAL", "PASCALE", "PATRICE", "PATRICIA", "PATRICK", "PAUL", "PAULA", "PAULINE", "PAULO", "PEDRO",
    "PEGGY", "PETER", "PETRU", "PHILIP", "PHILIPPE", "PHILLIP", "PIERRE", "PIERRETTE", "PIERRIC", "QUITTERIE",
    "RACHEL", "RAFAEL", "RALPH", "RAMON", "RAUL", "RAVI", "RAYMOND", "REBECCA", "REGIS", "REMI", "RENAUD", "RENE",
    "RICARDO", "RICHARD", "RITA", "ROBERT", "ROBERTA", "ROBERTO", "RODRIGO", "ROGER", "ROLAND", "ROMAIN", "RONALD",
    "ROSA", "ROSE", "RUBEN", "RUSSELL", "RUTH", "SABINE", "SABRINA", "SALVADOR", "SAMUEL", "SANDRA", "SANDRINE",
    "SANJAY", "SARA", "SARAH", "SCOTT", "SEBASTIEN", "SERGE", "SERGIO", "SEVERINE", "SIMONE", "SOLANGE", "SONIA",
    "SOPHIE", "SRINIVAS", "SRINIVASA", "STEFAN", "STEPHAN", "STEPHANE", "STEPHANIE", "STEPHEN", "STEVE", "STEVEN",
    "SUSAN", "SUZANNE", "SYLVAIN", "SYLVIE", "SYNDIE", "TANGUY", "TARIK", "TERESA", "TERRY", "THANH", "THERESE",
    "THIBAULT", "THIBAUT", "THIERRY", "THOMAS", "TIMOTHY", "TOM", "TONY", "VALENTINE", "VALERIE", "VANESSA",
    "VASILE", "VERONICA", "VERONIQUE", "VICTOR", "VINCENT", "VIRGINIA", "VIRGINIE", "WALTER", "WAYNE", "WEI",
    "WILLIAM", "XAVIER", "YANN", "YANNICK", "YOLANDA", "YVES", "YVETTE", "YVONNE",
};

// The female first names the endings would miss, each followed by a blank.
const QString kPrenomsFeminins = QStringLiteral(
    "MONIQUE FABIENNE GLADYS VERONIQUE CATHY ELISABETH CLARISSE PASCALE MURIEL ROXANE KETTY KATE KATTY JENNIFER ");
// Tested before the feminine endings and stronger than them: "OINE" and "ENNE" take ANTOINE and
// ETIENNE out of the wider "INE" and "NNE" below.
const QStringList kTerminaisonsMasculines{QStringLiteral("C"), QStringLiteral("N"), QStringLiteral("R"),
                                          QStringLiteral("OINE"), QStringLiteral("ENNE")};
// Reached only by names that no masculine ending has stopped: CATHERINE passes by "INE", ANNE by
// "NNE".
const QStringList kTerminaisonsFeminines{
    QStringLiteral("A"),    QStringLiteral("TTE"), QStringLiteral("LLE"),  QStringLiteral("ELE"),
    QStringLiteral("IAM"),  QStringLiteral("LLY"), QStringLiteral("ICTE"), QStringLiteral("NES"),
    QStringLiteral("OE"),   QStringLiteral("AIS"), QStringLiteral("AH"),   QStringLiteral("EE"),
    QStringLiteral("NCE"),  QStringLiteral("IE"),  QStringLiteral("ILE"),  QStringLiteral("LICE"),
    QStringLiteral("ILDE"), QStringLiteral("NNY"), QStringLiteral("ISE"),  QStringLiteral("INE"),
    QStringLiteral("NNE")};

// The comparison heeds case, so the text must already be in upper case like the endings.
bool FinitParUne(const QString& texte, const QStringList& terminaisons) {
  for (const QString& fin : terminaisons) {
    if (texte.endsWith(fin)) return true;
  }
  return false;
}

}  // namespace

// A list already filled is kept, so users added later do not appear through this call. A list left
// empty, for want of a database or of rows, is tried again at the next call.
void ChargerUtilisateurs() {
  FormRemote& etat = FormRemote::Instance();
  if (!etat.ListeUtil.isEmpty()) return;
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  Enregistrements lignes = base->OuvrirEnregistrements(kUtilisateursSaufSysteme);
  const QString cle = QStringLiteral("MonEmail=");
  for (; lignes.EstOuvert() && !lignes.EstFin(); lignes.Suivant()) {
    etat.ListeUtil.append(lignes.Texte(QStringLiteral("Utilisateur")));
    // Both lists grow together, with an empty text for a user without the setting:
    // EmailUtilisateur pairs name and address by index, and a skipped entry would shift all the
    // following ones.
    etat.ListeEmails.append(ValeurParametre(lignes.Texte(QStringLiteral("Parametres")), cle).value_or(QString()));
  }
}

// The login is compared without regard to case. A matching entry whose address has no "@" does not
// end the search; an empty text means that no usable address was found.
QString EmailUtilisateur(const QString& login) {
  const FormRemote& etat = FormRemote::Instance();
  for (qsizetype i = 0; i < etat.ListeUtil.size() && i < etat.ListeEmails.size(); ++i) {
    if (etat.ListeUtil.at(i).compare(login, Qt::CaseInsensitive) == 0 && etat.ListeEmails.at(i).contains(u'@'))
      return TraitementChaines::SansBlancs(etat.ListeEmails.at(i));
  }
  return QString();
}

bool UtilisateurAutorise(const QString& login) {
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return false;
  QString avecBlancs = login;
  avecBlancs.replace(u'-', u' ');
  Enregistrements lignes = base->OuvrirEnregistrements(kDroitsDuLogin, {login, avecBlancs});
  for (; lignes.EstOuvert() && !lignes.EstFin(); lignes.Suivant()) {
    // Droits is read here by character, not by field: with one-character flags parted by ";",
    // index 10 is the sixth flag, as in "0;0;0;0;0;1". A shorter text gives an empty piece, hence
    // no right.
    if (lignes.Texte(QStringLiteral("Droits")).mid(kPositionDroitReserve, 1) == u"1") return true;
  }
  return false;
}

// Returns the whole Droits text of the first row that grants the right. That text may itself be
// empty, so the caller must test whether the optional holds a value, not whether the text is
// empty.
std::optional<QString> DroitsDEcritureEvenements(const QString& login) {
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base || login.trimmed().isEmpty()) return std::nullopt;
  QString avecBlancs = login;
  avecBlancs.replace(u'-', u' ');
  Enregistrements lignes = base->OuvrirEnregistrements(kDroitsDuLogin, {login, avecBlancs});
  for (; lignes.EstOuvert() && !lignes.EstFin(); lignes.Suivant()) {
    const QString droits = lignes.Texte(QStringLiteral("Droits"));
    // value() gives an empty text when there are fewer than three fields, and an empty flag counts
    // as granted: "1;0;1" and "1;0" pass, "1;0;0" does not.
    const QString drapeau = droits.isEmpty() ? QString() : droits.split(u';').value(kDroitCreationEvenements);
    if (drapeau.isEmpty() || drapeau == u"1") return droits;
  }
  return std::nullopt;
}

void ChargerParametresSysteme() {
  FormRemote& etat = FormRemote::Instance();
  // Before the start-up has opened the database there is nothing to read.
  if (etat.BaseOK != u"1") return;
  const std::shared_ptr<Base> base = OuvrirBase();
  // BaseOK is read again because its value may have changed by the time OuvrirBase returns.
  if (!base || etat.BaseOK != u"1") return;
  Enregistrements ligne = base->OuvrirEnregistrements(kLigneSysteme);
  if (!ligne.EstOuvert() || ligne.EstFin()) return;
  const QString parametres = ligne.Texte(QStringLiteral("Parametres"));
  for (int i = 0; i < int(etat.LibFree.size()); ++i) {
    const auto libelle = ValeurParametre(parametres, QStringLiteral("LibelleFree%1=").arg(i));
    // Only a key that is present replaces the label: an absent one keeps the current label, an
    // empty one clears it.
    if (libelle) etat.LibFree[size_t(i)] = *libelle;
  }
  if (const auto adresse = ValeurParametre(parametres, QStringLiteral("EmailSociete="))) etat.EmailSoc = *adresse;
}

// The time and the draw are passed in, so the result can be reproduced. At 14:30:25 with a draw of
// 42, the text is "143025000042"; its first nine digits add up to 15, and the result is
// "143025000042015".
QString NouvelIdSession(const QTime& heure, const std::function<quint32()>& tirage) {
  QString texte = heure.toString(QStringLiteral("HHmmss")) + QStringLiteral("%1").arg(tirage() % 1000000, 6, 10, QChar(u'0'));
  int somme = 0;
  // The sum covers the six digits of the time and the first three of the draw. It is at most 81,
  // so three places always hold it.
  for (qsizetype i = 0; i < 9 && i < texte.size(); ++i) {
    if (texte.at(i).isDigit()) somme += texte.at(i).digitValue();
  }
  return texte + QStringLiteral("%1").arg(somme, 3, 10, QChar(u'0'));
}

// An empty text means that the generator could not be started; the caller must check for it.
// Calling sodium_init again once it has succeeded does no harm.
QString NouvelIdSession() {
  // The identifier is the only address of the server at the relay: its
  // digits come from the system's cryptographic generator.
  if (sodium_init() < 0) return QString();
  // The draw already lies between 0 and 999999, so the modulo in the other overload leaves it
  // unchanged.
  return NouvelIdSession(Horloge::Maintenant().time(), [] { return randombytes_uniform(1000000); });
}

// Built at the first call and kept for the life of the program, so the reference stays valid.
const QStringList& PrenomsConnus() {
  static const QStringList liste = [] {
    QStringList noms;
    for (const char* nom : kPrenoms) noms.append(QString::fromUtf8(nom));
    return noms;
  }();
  return liste;
}

QString NomPropre(const QString& texte) {
  QString resultat;
  resultat.reserve(texte.size());
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const QChar c = texte.at(i);
    // Only a blank opens a new word, and the preceding character is looked up in the source text:
    // "SALLE-B NORD" becomes "Salle-b Nord".
    resultat.append(i == 0 || texte.at(i - 1) == u' ' ? c.toUpper() : c.toLower());
  }
  return resultat;
}

bool EstPrenom(const QString& mot) {
  // The length is that of the whole word, before anything is cut off. The lower bound also
  // discards the "X" fillers that TrouverSocietesPossibles adds after the text.
  if (mot.size() > 18 || mot.size() < 3) return false;
  QString premier = mot;
  const qsizetype blanc = premier.indexOf(u' ');
  if (blanc >= 0) premier.truncate(blanc);
  const qsizetype tiret = premier.indexOf(u'-');
  if (tiret >= 0) premier.truncate(tiret);
  const QString cle = TraitementChaines::NormaliserTexte(premier);
  // Longer forms are accepted without being listed, such as JEANNOT. JEAN and MARIE alone are too
  // short for this test and are found in the list.
  if (cle.size() > 5 && (cle.startsWith(QStringLiteral("JEAN")) || cle.startsWith(QStringLiteral("MARIE"))))
    return true;
  // The window's list (FormRemote::Prenoms) is this one; looked up as a set.
  static const QSet<QString> connus(PrenomsConnus().cbegin(), PrenomsConnus().cend());
  return connus.contains(cle);
}

bool EstPrenomFeminin(const QString& prenom) {
  const QString cle = TraitementChaines::NormaliserTexte(prenom);
  // This comes first because the endings would refuse some of these names: FABIENNE ends in
  // "ENNE", JENNIFER in "R". The added blank keeps a mere beginning such as KAT from matching
  // KATE.
  if (kPrenomsFeminins.contains(cle + u' ') || cle.startsWith(QStringLiteral("MARIE"))) return true;
  if (FinitParUne(cle, kTerminaisonsMasculines)) return false;
  return FinitParUne(cle, kTerminaisonsFeminines) && !cle.startsWith(QStringLiteral("JEAN"));
}

QString Traduire(const QString& texte) { return texte; }

}  // namespace remote
