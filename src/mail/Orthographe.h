#pragma once
// The spell check of the composer's message view, without a window: the
// French dictionary (with the user's own word list of the data folder), and
// the scan of an HTML text that wraps each misspelt word of its text in a red
// dashed mark. Tags, style sheets and scripts are never read as words.

#include <QString>
#include <functional>
#include <memory>

class Hunspell;

namespace Orthographe {

inline const QString Marque = QStringLiteral("<SPAN style=\"BORDER-BOTTOM: red 2px dashed\">");
inline const QString FinMarque = QStringLiteral("</SPAN>");

class Dictionnaire {
 public:
  // The dictionary of those two files, with the words of the list (one a
  // line, may be missing) accepted as well; nothing when the files cannot
  // be read.
  static std::unique_ptr<Dictionnaire> Charger(const QString& affixes, const QString& mots, const QString& liste);
  // The system's French dictionary and the list "Dico.txt" of the data folder.
  static std::unique_ptr<Dictionnaire> ChargerFrancais();
  ~Dictionnaire();

  bool Correct(const QString& mot) const;

 private:
  explicit Dictionnaire(std::unique_ptr<Hunspell> moteur);
  std::unique_ptr<Hunspell> m_moteur;
};

// Whether a word is looked up at all: in lower case only, longer than one
// character, no "www", "nbsp", "@", "\" or "/", not starting with a number
// other than zero.
bool ARechercher(const QString& mot);
// The word with its HTML entities decoded, for the look-up.
QString DecoderEntites(const QString& mot);

struct Resultat {
  QString html;
  bool trouve = false;  // a word was marked
};
// The marks of an earlier check removed, then every misspelt word of the
// text marked. correct answers for a decoded word.
Resultat Verifier(const QString& html, const std::function<bool(const QString&)>& correct);

}  // namespace Orthographe
