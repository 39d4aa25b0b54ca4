#pragma once
// The detail frame of the statistics screen, without widgets: the rows the
// charts put in its list, the company of the row clicked last, the query
// behind the list and the title its print takes.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class CadreDetail {
 public:
  struct Ligne {
    QString cle;  // "n" + the key text ("n152n3")
    QString texte;
    QStringList sousTextes;
  };

  // Empties the list before a fill.
  void Vider();
  // Adds a row at the next position; the key text is the company number,
  // "n" and a running number, so that the number follows the key's first
  // character.
  void AjouterLigneDetail(const QString& cle, const QString& texte, const QString& sousTexte1, const QString& sousTexte2,
                          const QString& sousTexte3);
  const QList<Ligne>& Lignes() const { return m_lignes; }
  int CompteurLignes() const { return int(m_lignes.size()); }

  // The row clicked: its company becomes NumSocChoisie.
  void ChoisirLigne(int index);
  // 0 until a row was clicked.
  int NumSocChoisie() const { return m_numSocChoisie; }
  // The number of a key after its first character, its digits up to the
  // first other character ("n152n3" gives 152); 0 without digits.
  static int NumeroDeCle(const QString& cle);

  // The query behind the list, with its values, for the print and the export.
  void DefinirRequete(const QString& sql, const QVariantList& parametres);
  const QString& Requete() const { return m_requete; }
  const QVariantList& Parametres() const { return m_parametres; }

  // The title of the list's print: the period, then the figure in small
  // type, each of its line breaks kept.
  static QString TitreImpression(const QString& periode, const QString& texte);

 private:
  QList<Ligne> m_lignes;
  int m_numSocChoisie = 0;
  QString m_requete;
  QVariantList m_parametres;
};
