#pragma once

// A label of the agenda panel's rows (a row's title or its text). The panel
// is as narrow as the main window leaves it: the label shows what its place
// holds in whole lines, and when some of its text is left out the last line
// shown ends in "…" and the whole text is its tooltip. text() stays the whole
// text, as the row was given it.

#include <QLabel>
#include <QStringList>

class QFont;

class LibelleRangee : public QLabel {
 public:
  // plusieursLignes: the text wraps at word boundaries over the lines its
  // height holds (a row's text); otherwise one line (a row's title).
  LibelleRangee(QWidget* parent, bool plusieursLignes);

  // The lines drawn, "…" included; Coupe(): some text is left out.
  QStringList LignesMontrees() const;
  bool Coupe() const;

  // The lines of `texte` that fit in largeur × hauteur pixels with `police`:
  // whole lines only (always at least one), the last one cut with "…" when
  // text is left out.
  static QStringList LignesQuiTiennent(const QString& texte, const QFont& police, int largeur, int hauteur,
                                       bool plusieursLignes);

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  bool event(QEvent* evenement) override;

 private:
  bool m_plusieursLignes;
};
