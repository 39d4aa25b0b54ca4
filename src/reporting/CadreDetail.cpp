/*
 * Keeps the list's rows and recovers a row's company from its key instead of storing it apart.
 * Vider drops the rows only: the chosen company and the query stay until replaced.
 */
#include "reporting/CadreDetail.h"

#include "core/PageImprimee.h"

void CadreDetail::Vider() { m_lignes.clear(); }

void CadreDetail::AjouterLigneDetail(const QString& cle, const QString& texte, const QString& sousTexte1,
                                     const QString& sousTexte2, const QString& sousTexte3) {
  m_lignes << Ligne{u'n' + cle, texte, {sousTexte1, sousTexte2, sousTexte3}};
}

void CadreDetail::ChoisirLigne(int index) {
  if (index >= 0 && index < m_lignes.size()) m_numSocChoisie = NumeroDeCle(m_lignes.at(index).cle);
}

int CadreDetail::NumeroDeCle(const QString& cle) {
  // Starts past the leading "n": for "n152n3" fin stops at 4 and mid(1, 3) is "152". The test
  // below 128 shuts out the non-Latin digits isDigit accepts; a number too large for int gives 0.
  qsizetype fin = 1;
  while (fin < cle.size() && cle.at(fin).isDigit() && cle.at(fin).unicode() < 128) ++fin;
  bool lu = false;
  const int numero = cle.mid(1, fin - 1).toInt(&lu);
  return lu ? numero : 0;
}

void CadreDetail::DefinirRequete(const QString& sql, const QVariantList& parametres) {
  m_requete = sql;
  m_parametres = parametres;
}

QString CadreDetail::TitreImpression(const QString& periode, const QString& texte) {
  QString lignes = PageImprimee::Echapper(texte);
  // Replaced before the single characters, or each "\r\n" would give two breaks.
  lignes.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
  lignes.replace(u'\n', QStringLiteral("<br>")).replace(u'\r', QStringLiteral("<br>"));
  return PageImprimee::Echapper(periode) + QStringLiteral("<br><FONT size=1>") + lignes + QStringLiteral("</FONT>");
}
