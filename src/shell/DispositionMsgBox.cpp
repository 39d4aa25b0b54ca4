/*
 * Grows the message box's layout with the text's line count.
 */
#include "shell/DispositionMsgBox.h"

#include <QStringList>

namespace {

constexpr int kHauteurLigneTexte = 350;

}  // namespace

DispositionMsgBox DispositionMsgBox::PourTexte(const QString& texte) {
  DispositionMsgBox d;
  const int n = static_cast<int>(texte.split(QStringLiteral("\r\n")).size()) - 4;
  if (n <= 0) return d;
  const int croissance = kHauteurLigneTexte * n;
  d.hauteurBoite += croissance;
  // These three restart from smaller bases than the defaults: five lines give a message height of
  // 1100, not 1280.
  d.hauteurMessage = 750 + croissance;
  d.hautLigne = 960 + croissance;
  d.hautBoutons = 1020 + croissance;
  d.hautText1 += croissance;
  return d;
}
