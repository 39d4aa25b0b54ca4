#pragma once
// Small tools shared by the readers of event texts (dates, times, durations,
// types): the key a reader compares on and the leading number of a word.

#include "core/TraitementChaines.h"

#include <QString>
#include <QStringList>

namespace LectureTexte {

// The matching key of a text for the readers: every accented letter folded
// to its base letter first (î, ù, ÿ... which the general key keeps as
// blanks, so that "dîner" reads as DINER), then NormaliserTexte; like it, on
// the first kLongueurCle characters only, in time linear in that length.
QString Cle(const QString& texte);

// The key with one blank at each end, so that " WORD " matches whole words.
QString TextePrepare(const QString& texte);

// The leading number of a word (see TraitementChaines).
using TraitementChaines::NombreEnTete;

// The element at that index, empty outside the list: the look-aheads of the
// word rules never leave the list.
inline const QString& Mot(const QStringList& mots, qsizetype i) {
  static const QString vide;
  return i >= 0 && i < mots.size() ? mots.at(i) : vide;
}

}  // namespace LectureTexte
