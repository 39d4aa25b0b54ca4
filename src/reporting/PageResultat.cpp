#include "reporting/PageResultat.h"

#include "core/Formats.h"
#include "core/ModTelephone.h"
#include "core/PageImprimee.h"
#include "core/TraitementChaines.h"
#include "core/Traduction.h"

#include <QUrl>
#include <array>
#include <cmath>

using PageImprimee::Echapper;

namespace {

constexpr int kColonnesTotalisees = 31;
constexpr int kLignesGraphiqueMax = 49;

enum class GenreColonne { Texte, Telephone, Societe, Vide, Monetaire };

// Rounds to a whole number, halves to the even one.
qint64 ArrondiPair(double valeur) { return qint64(std::nearbyint(valeur)); }

QString TexteCellule(const QVariant& valeur) {
  QString texte = Echapper(TexteValeur(valeur));
  if (texte.contains(u'\n')) {
    texte.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    texte.replace(u'\n', QStringLiteral("<br>"));
  }
  return texte;
}

bool EstNombreEntier(const QVariant& valeur) { return valeur.typeId() == QMetaType::LongLong || valeur.typeId() == QMetaType::Int; }

QString LigneDonnees() {
  return QStringLiteral("<tr BGCOLOR=#FFFFFF onMouseOver=\"this.bgColor='#FFEEDD';\" onMouseOut=\"this.bgColor='#FFFFFF';\">");
}

QString PiedDePage(const ContextePage& contexte) {
  return QStringLiteral("<font face='Arial' size=1> ") + Libelle(QStringLiteral("Edité le ")) + u' ' + contexte.Jour() + u' ' +
         Libelle(QStringLiteral(" depuis")) + u' ' + Echapper(contexte.legende) + u' ' + Libelle(QStringLiteral("par ")) +
         u' ' + Echapper(contexte.utilisateur) + QStringLiteral("</FONT></html>");
}

struct Graphique {
  QList<std::pair<QString, double>> lignes;
};

void EcrireGraphique(QStringList& page, const QString& nomPremiere, const Graphique& graphique, qint64 maximum, qint64 total) {
  page << QStringLiteral("<html><font face=arial color=#606060>") << QStringLiteral("<table cellspacing=5 bgcolor=#f0f0f0>")
       << QStringLiteral("<tr><td><b>") + Echapper(nomPremiere) + QStringLiteral("</b></td><td><b>Valeur</b></td></tr>");
  for (const auto& [libelle, valeur] : graphique.lignes) {
    // A zero divisor (no whole-number or money value above 0) gives a bar
    // of one dot and 0 %.
    const qint64 longueur = maximum != 0 ? qint64(std::floor(valeur / double(maximum) * 50.0)) : 0;
    const qint64 pourcent = total != 0 ? qint64(std::floor(valeur * 100.0 / double(total))) : 0;
    const QString couleur = ArrondiPair(valeur) == maximum ? QStringLiteral("#ee6060") : QStringLiteral("#60ee60");
    page << QStringLiteral("<tr><td >") + libelle + QStringLiteral("</td><td><span style=\"color:%1;background:%1;\">").arg(couleur);
    for (qint64 k = 0; k <= longueur; ++k) page << QStringLiteral(".");
    page << QStringLiteral("</span><small>&nbsp;(") + QString::number(pourcent) + QStringLiteral("%)</small>")
         << QStringLiteral("</td></tr>");
  }
  page << QStringLiteral("</table>") << QStringLiteral("</html>");
}

}  // namespace

QString LienSociete(const QString& raisonSociale) {
  return u'#' + QString::fromLatin1(QUrl::toPercentEncoding(raisonSociale));
}

QString SocieteDuLien(const QString& lien) {
  if (!lien.startsWith(u'#')) return QString();
  return QUrl::fromPercentEncoding(lien.mid(1).toLatin1());
}

QString EnteteColonne(const QString& nom) {
  QString texte = nom.toLower();
  texte.remove(QStringLiteral("rupture"));
  texte.replace(QStringLiteral("date"), QStringLiteral("Date "));
  texte.replace(QStringLiteral("total"), QStringLiteral("Total "));
  return TraitementChaines::NomPropre(texte);
}

QStringList PageResultat(const QString& titre, SourceResultat& source, const OptionsResultat& options) {
  QStringList page;
  if (!source.Erreur().isEmpty()) {
    page << QStringLiteral("<br>") + Echapper(source.Erreur());
    return page;
  }
  const QList<ColonneResultat>& colonnes = source.Colonnes();
  const int nbColonnes = int(colonnes.size());
  QList<GenreColonne> genres;
  int colonneDetail = -1;
  for (int i = 0; i < nbColonnes; ++i) {
    const QString nom = colonnes.at(i).nom;
    if (nom.compare(u"Detail", Qt::CaseInsensitive) == 0 && colonneDetail < 0) colonneDetail = i;
    if (nom.contains(u"phone", Qt::CaseInsensitive) || nom.contains(u"fax", Qt::CaseInsensitive))
      genres << GenreColonne::Telephone;
    else if (nom.compare(u"RaisonSociale", Qt::CaseInsensitive) == 0)
      genres << GenreColonne::Societe;
    else if (nom.contains(u"rupture", Qt::CaseInsensitive))
      genres << GenreColonne::Vide;
    else if (colonnes.at(i).monetaire)
      genres << GenreColonne::Monetaire;
    else
      genres << GenreColonne::Texte;
  }
  const bool colonneRupture = nbColonnes > 0 && colonnes.first().nom.contains(u"rupture", Qt::CaseInsensitive);

  page << QStringLiteral("<html><body>") << QStringLiteral("<font face='Arial' size=5><b>") + titre + QStringLiteral("</b><hr>")
       << QStringLiteral("<table bgcolor=#D0D0D0 cellpadding=0 cellspacing=1>") << QStringLiteral("<tr BGCOLOR=#EEEEEE>");
  for (const ColonneResultat& colonne : colonnes)
    page << QStringLiteral("<td><FONT SIZE=2><b>") + Echapper(EnteteColonne(colonne.nom)) + QStringLiteral("</td>");
  page << QStringLiteral("</tr>");

  std::array<qint64, kColonnesTotalisees> totaux{};
  qint64 maximum = 0;
  qint64 occurrences = 0;
  QString derniereRupture;
  const bool graphiquePossible = nbColonnes == 2;
  Graphique graphique;
  const QString ligneDonnees = LigneDonnees();
  QVariantList valeurs;
  QString cellule;
  while (source.Suivante(valeurs)) {
    page << QString() << ligneDonnees;
    const bool montree = !options.ligneMontree ||
                         options.ligneMontree(colonneDetail >= 0 ? TexteValeur(valeurs.at(colonneDetail)) : QString());
    if (montree) {
      if (colonneRupture) {
        const QString rupture = TexteValeur(valeurs.at(0));
        if (rupture != derniereRupture) {
          page << QStringLiteral("<td colspan='%1' style=\"BORDER-BOTTOM: grey 1pt solid;\"><FONT SIZE=2 color=#606060><br>&nbsp;")
                          .arg(nbColonnes) +
                      Echapper(rupture.toUpper()) + QStringLiteral("</td></tr>")
               << QString() << ligneDonnees;
          derniereRupture = rupture;
        }
      }
      for (int i = 0; i < nbColonnes; ++i) {
        const QVariant& valeur = valeurs.at(i);
        switch (genres.at(i)) {
          case GenreColonne::Telephone:
            cellule = QStringLiteral("<td><FONT SIZE=2>") +
                      Echapper(FormaterNumero(TexteValeur(valeur), FormeNumero::Exportation)) + QStringLiteral("</td>");
            break;
          case GenreColonne::Societe: {
            const QString nom = TexteValeur(valeur);
            cellule = QStringLiteral("<td><FONT SIZE=2><A Href=\"") + LienSociete(nom) + QStringLiteral("\">") + Echapper(nom) +
                      QStringLiteral("</A></td>");
            break;
          }
          case GenreColonne::Vide:
            cellule = QStringLiteral("<td></td>");
            break;
          case GenreColonne::Monetaire:
            cellule = QStringLiteral("<td align=right><FONT SIZE=2>") +
                      (valeur.isNull() ? QString() : Formats::Nombre(valeur.toDouble(), QStringLiteral("0.00"))) +
                      QStringLiteral("</td>");
            break;
          case GenreColonne::Texte:
            cellule = QStringLiteral("<td><FONT SIZE=2>") + TexteCellule(valeur) + QStringLiteral("</td>");
            break;
        }
        page << cellule;
        const bool comptee = !valeur.isNull() && (genres.at(i) == GenreColonne::Monetaire || EstNombreEntier(valeur));
        if (comptee && i < kColonnesTotalisees) {
          const double nombre = valeur.toDouble();
          totaux[i] = ArrondiPair(double(totaux[i]) + nombre);
          if (nombre > double(maximum)) maximum = ArrondiPair(nombre);
        }
      }
    }
    // The chart walks every row again, shown or not.
    if (graphiquePossible && graphique.lignes.size() <= kLignesGraphiqueMax)
      graphique.lignes.append({Echapper(TexteValeur(valeurs.at(0))), valeurs.at(1).toDouble()});
    page << QStringLiteral("</tr>");
    ++occurrences;
  }

  page << QStringLiteral("<tr>");
  for (int i = 0; i < nbColonnes; ++i) page << QStringLiteral("<td><FONT SIZE=2><hr></td>");
  page << QStringLiteral("</tr>") << QStringLiteral("<tr>");
  for (int i = 0; i < nbColonnes; ++i) {
    const qint64 total = i < kColonnesTotalisees ? totaux[i] : 0;
    page << (total > 0 ? QString(QStringLiteral("<td align=right><FONT SIZE=2><b>") + QString::number(total) + QStringLiteral("</b></td>"))
                       : QStringLiteral("<td><FONT SIZE=2></td>"));
  }
  page << QStringLiteral("</tr></table>")
       << QStringLiteral("<font face='Arial' size=2>Nombre d'occurrences : ") + QString::number(occurrences) +
              QStringLiteral("</font><br><hr>");
  if (graphiquePossible && occurrences > 1 && occurrences <= kLignesGraphiqueMax)
    EcrireGraphique(page, colonnes.first().nom, graphique, maximum, totaux[1]);
  page << PiedDePage(options.contexte) << QStringLiteral("<br>");
  return page;
}
