/*
 * Plays a mergeable document on plain text, where "[name]" stands for a field. Merging replaces
 * the fields in each part, main text and others alike, and notes the name asked for even when no
 * field bears it, while the searches look at part 0 only. Clearing the leftover fields belongs
 * last, since a field removed can no longer be filled.
 */
#include "DocumentFusionTest.h"

namespace {

// A name has at least one character and no bracket or line break, so "[]" and a bracket left open
// at the end of a line stay plain text.
const QRegularExpression& Champ() {
  static const QRegularExpression champ(QStringLiteral("\\[([^\\[\\]\\r\\n]+)\\]"));
  return champ;
}

// Replaces each field whose name is nom (case ignored) by valeur.
void Remplir(QString& texte, const QString& nom, const QString& valeur) {
  // The result grows in a separate string because match positions refer to the original text. A
  // value that itself contains "[x]" is therefore not read again as a field during this pass.
  QString resultat;
  qsizetype fin = 0;
  for (auto it = Champ().globalMatch(texte); it.hasNext();) {
    const QRegularExpressionMatch champ = it.next();
    // Skipping leaves fin where it is, so the next copy carries this other field along unchanged.
    if (champ.captured(1).compare(nom, Qt::CaseInsensitive) != 0) continue;
    resultat += texte.mid(fin, champ.capturedStart() - fin) + valeur;
    fin = champ.capturedEnd();
  }
  texte = resultat + texte.mid(fin);
}

}  // namespace

DocumentFusionTest::DocumentFusionTest(const QString& corps, std::map<int, QString> autres)
    : parties(std::move(autres)) {
  // Set after the move, so corps wins over any part 0 in autres, and parties.at(0) always finds an
  // entry.
  parties[0] = corps;
}

bool DocumentFusionTest::ContientChamp(const QString& motif) {
  const QRegularExpression nom(motif, QRegularExpression::CaseInsensitiveOption);
  for (auto it = Champ().globalMatch(parties.at(0)); it.hasNext();)
    if (nom.match(it.next().captured(1)).hasMatch()) return true;
  return false;
}

bool DocumentFusionTest::ContientTexte(const QString& mot) { return parties.at(0).contains(mot, Qt::CaseInsensitive); }

void DocumentFusionTest::MergeField(const QString& nom, const QString& valeur) {
  remplis << nom;
  for (auto& [numero, texte] : parties) Remplir(texte, nom, valeur);
}

void DocumentFusionTest::MergeFieldWithHtml(const QString& nom, const QString& contenu) {
  html << nom;
  for (auto& [numero, texte] : parties) Remplir(texte, nom, QStringLiteral("{html:") + contenu + u'}');
}

void DocumentFusionTest::RemplacerTexte(const QRegularExpression& motif, const QString& par) {
  for (auto& [numero, texte] : parties) texte.replace(motif, par);
}

void DocumentFusionTest::SupprimerChampsRestants() {
  for (auto& [numero, texte] : parties) {
    QStringList lignes = texte.split(QStringLiteral("\n"));
    for (auto ligne = lignes.begin(); ligne != lignes.end();) {
      // Looked at before the removal, to tell a line emptied by it from one that was already
      // blank. "[A] [B]" disappears, "Nom : [A]" stays as "Nom : ", and an empty line is kept.
      const bool avaitChamp = Champ().match(*ligne).hasMatch();
      ligne->remove(Champ());
      // erase already returns the following line, so the iterator advances only when the line is
      // kept.
      if (avaitChamp && ligne->trimmed().isEmpty()) ligne = lignes.erase(ligne);
      else ++ligne;
    }
    texte = lignes.join(u'\n');
  }
}
