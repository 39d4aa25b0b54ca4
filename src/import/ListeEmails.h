#pragma once
// Contacts from a pasted list of e-mail addresses: every word holding an
// "@" becomes a contact of the company its domain names (or of a company
// named after the person for a public mail provider), created when missing,
// with one history event per company created. Addresses already held by a
// contact are passed over.

#include <QString>
#include <functional>
#include <memory>

class Base;

namespace ListeEmails {

inline const QString kReceptacleVide =
    QStringLiteral("Veuillez d'abord coller les adresses E-mails dans le réceptacle ci-dessus");
// Above this many characters the final message asks for the rest again.
inline constexpr int kTailleMax = 64000;

struct Noms {
  QString prenom;
  QString nom;
  bool operator==(const Noms&) const = default;
};

// First and last names guessed from the part before "@": "jean.dupont"
// gives Jean Dupont, "jpdupont" JP. Dupont, "jdupont" J. Dupont, "contact"
// the last name CONTACT alone.
Noms NomsDepuisPartie(const QString& partie);

// The box text with its line ends as the design's boxes hold them: a lone
// LF (what a Linux text box gives) becomes CR LF.
QString AvecCRLF(const QString& texte);

// The cleaned paste, one word per line (CR LF between them): separators
// ; , < > " ' and line ends turned into blanks, blank runs shortened, then
// every blank a line end. A tab stays inside its word.
QString Nettoyer(const QString& texte);

struct Resultat {
  int compte = 0;
  bool tropLong = false;
  QString categorie;     // the category as stored (normalised)
  QString dernierEmail;  // the last address read
  QString dernierNumSoc; // the number of the last company created
  QString message;       // "traitement terminé  N Contacts intégrés"...
};

// Runs the integration of the pasted text into the database. `progression`
// is told the count before each address that is integrated. Every row is
// saved before the next address is read, so repetitions in the list find
// the rows of their first occurrence.
Resultat Integrer(Base& base, const QString& texte, const QString& categorie, const QString& utilisateur,
                  const std::function<void(int)>& progression = {});

// The final message for a count.
QString MessageFinal(int compte, bool tropLong);

}  // namespace ListeEmails
