/*
 * Turns the criteria of the company filter into the text of an SQL condition, and saves that text
 * as a named request. Construire adds one fragment per criterion filled in, each starting with a
 * space and ending with " and", and cuts the last "and" at the end. The condition travels as plain
 * text with nothing bound, so typed values are quoted by Litteral or Motif, or reduced to a number
 * by Nombre. The event search is the exception: it runs at once with bound values and brings only
 * company numbers into the text.
 */
#include "reporting/FiltreSocietes.h"

#include "core/Base.h"
#include "core/Dates.h"
#include "core/Horloge.h"
#include "core/TraitementChaines.h"

#include <QLocale>
#include <charconv>

namespace FiltreSocietes {

namespace {

// Doubles the apostrophes: L'atelier becomes 'L''atelier'. The copy is needed because replace
// changes the string it is called on.
QString Litteral(const QString& texte) { return u'\'' + QString(texte).replace(u'\'', QStringLiteral("''")) + u'\''; }

// A like pattern of what the user typed: * and ? are the wildcards, a typed
// %, _ or \ stands for itself.
QString Motif(const QString& avant, const QString& texte, const QString& apres) {
  // Only the typed text is escaped; avant and apres are the code's own wildcards. With "%" before,
  // "50%*a" gives '%50\%%a' followed by the ESCAPE clause, which has to come right after the
  // pattern in the SQL.
  QString motif;
  for (const QChar c : texte) {
    if (c == u'%' || c == u'_' || c == u'\\') motif += u'\\' + QString(c);
    else if (c == u'*') motif += u'%';
    else if (c == u'?') motif += u'_';
    else motif += c;
  }
  return Litteral(avant + motif + apres) + QStringLiteral(" ESCAPE '\\'");
}

// Writing the value out again from a double means that nothing typed after the number reaches the
// SQL. The C locale gives a decimal point and no grouping, and 'f' no exponent, whatever the
// user's settings.
QString Nombre(const QString& texte) {
  return QLocale::c().toString(TraitementChaines::ValeurEnTete(texte), 'f', QLocale::FloatingPointShortest);
}

// A bound of 0 or below counts as not given.
bool Positif(const QString& texte) { return TraitementChaines::ValeurEnTete(texte) > 0; }

}  // namespace

QStringList Regions() {
  // Construire relies on the shape of these entries: it reads the codes after the tab and skips an
  // entry without one, such as the "-" separator, whose codes are null.
  static const char* const kRegions[][2] = {
      {"ALSACE", "67,68"},
      {"AQUITAINE", "24,33,40,47,64"},
      {"AUVERGNE", "03,15,43,63"},
      {"BASSE-NORMANDIE", "14,50,61"},
      {"BOURGOGNE", "21,58,71,89"},
      {"BRETAGNE", "22,29,35,56"},
      {"CENTRE", "18,28,36,37,41,45"},
      {"CHAMPAGNE-ARDENNE", "08,10,52,51"},
      {"CORSE", "2A,2B"},
      {"FRANCHE-COMTÉ", "25,70,39,90"},
      {"HAUTE-NORMANDIE", "27,76"},
      {"ILE-DE-FRANCE", "91,92,75,77,93,95,78,94"},
      {"LANGUEDOC-ROUSSILLON", "11,30,34,48,66"},
      {"LIMOUSIN", "19,23,87"},
      {"LORRAINE", "54,55,57,88"},
      {"MIDI-PYRÉNÉES", "09,12,32,31,65,46,81,82"},
      {"NORD-PAS-DE-CALAIS", "59,62"},
      {"PAYS-DE-LA-LOIRE", "44,49,53,72,85"},
      {"PICARDIE", "02,60,80"},
      {"POITOU-CHARENTES", "16,17,79,86"},
      {"PROVENCE-ALPES-CÔTE D'AZUR", "04,06,13,05,83,84"},
      {"RHÔNE-ALPES", "01,07,26,74,38,42,69,73"},
      {"DOM-TOM", "97,98"},
      {"-", nullptr},
      {"Belgique", "BE"},
      {"Suisse", "CH"},
      {"Luxembourg", "LU"},
  };
  QStringList regions;
  for (const auto& [nom, codes] : kRegions)
    regions << (codes ? QString::fromUtf8(nom) + QStringLiteral("   \t") + QLatin1String(codes) : QString::fromUtf8(nom));
  return regions;
}

// Also the list of columns that Avance accepts. The name goes into the SQL unquoted, so an entry
// must be a real column of Societes.
QStringList ChampsAvances() {
  return {QStringLiteral("Num"),       QStringLiteral("RaisonSociale"), QStringLiteral("StatutJuridique"),
          QStringLiteral("Adresse1"),  QStringLiteral("Adresse2"),      QStringLiteral("CP"),
          QStringLiteral("Ville"),     QStringLiteral("Pays"),          QStringLiteral("APE"),
          QStringLiteral("Siret"),     QStringLiteral("MaisonMere"),    QStringLiteral("Email"),
          QStringLiteral("Telephone"), QStringLiteral("Fax"),           QStringLiteral("SiteWeb"),
          QStringLiteral("Effectif"),  QStringLiteral("CA"),            QStringLiteral("Categorie"),
          QStringLiteral("Remarques"), QStringLiteral("DateCreation"),  QStringLiteral("DateClient"),
          QStringLiteral("NomContact"), QStringLiteral("Free1"),        QStringLiteral("Free2"),
          QStringLiteral("Free3"),     QStringLiteral("Free4"),         QStringLiteral("Free5"),
          QStringLiteral("Free6"),     QStringLiteral("IP"),            QStringLiteral("Proprietaire")};
}

QStringList ConditionsAvancees() {
  return {QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("<>"),
          QStringLiteral("Contient"), QStringLiteral("Ne contient pas")};
}

namespace {

QString OperateurAvance(const QString& condition) {
  if (condition == u"Contient") return QStringLiteral("like");
  if (condition == u"Ne contient pas") return QStringLiteral("not like");
  return condition;
}

// The free comparison's fragment; nullopt (after the message) for a column
// or an operator outside the lists.
std::optional<QString> Avance(const Criteres& c, QString* message) {
  // An unfinished comparison is no error: it gives an empty fragment, which adds nothing, where
  // nullopt stops the construction.
  if (c.champAv.isEmpty() || c.condAv.isEmpty() || c.valeurAv.isEmpty()) return QString();
  // The field is pasted into the SQL as it stands and the operator nearly so, hence the check
  // against the lists before either is used.
  if (!ChampsAvances().contains(c.champAv) || !ConditionsAvancees().contains(c.condAv)) {
    *message = QStringLiteral("Choisissez le champ et la condition dans les listes.");
    return std::nullopt;
  }
  const QString operateur = OperateurAvance(c.condAv);
  const bool like = operateur.contains(u"like");
  QString valeur;
  if (like) {
    // A typed asterisk makes the user's pattern the whole pattern: "Par*" finds what begins with
    // Par, while "Par" is looked for anywhere. A lone ? does not change this.
    valeur = c.valeurAv.contains(u'*') ? Motif(QString(), c.valeurAv, QString()) : Motif(QStringLiteral("%"), c.valeurAv, QStringLiteral("%"));
  } else if (c.champAv.toLower().contains(u"date") && TraitementChaines::EstUneDate(c.valeurAv)) {
    valeur = Litteral(Dates::DateSQL(c.valeurAv.trimmed()).value_or(QString()));
  } else if (QStringList{QStringLiteral("CA"), QStringLiteral("Free5"), QStringLiteral("Free6"), QStringLiteral("Effectif")}
                 .contains(c.champAv)) {
    // Written without quotes, so that it is a number in the SQL and not a text.
    valeur = Nombre(c.valeurAv);
  } else {
    valeur = Litteral(c.valeurAv);
  }
  return QStringLiteral(" Societes.") + c.champAv + u' ' + operateur + u' ' + valeur + QStringLiteral(" and");
}

}  // namespace

// On a wrong field, operator or date it returns early with a message and an empty condition. An
// empty condition without a message means that no criterion was filled in, so the caller has to
// look at the message first.
Construction Construire(Base& base, const Criteres& c) {
  Construction r;
  r.action = c.action;
  r.dateDeb = c.dateDeb;
  r.dateFin = c.dateFin;
  QString f;
  if (!c.utilisateur.isEmpty()) f += QStringLiteral(" Proprietaire = ") + Litteral(c.utilisateur) + QStringLiteral(" and");
  if (Positif(c.effectif0)) f += QStringLiteral(" Effectif >= ") + Nombre(c.effectif0) + QStringLiteral(" and");
  if (Positif(c.effectif1)) f += QStringLiteral(" Effectif <= ") + Nombre(c.effectif1) + QStringLiteral(" and");
  if (Positif(c.ca0)) f += QStringLiteral(" ca >= ") + Nombre(c.ca0) + QStringLiteral(" and");
  if (Positif(c.ca1)) f += QStringLiteral(" ca <= ") + Nombre(c.ca1) + QStringLiteral(" and");
  // The last name is matched by its beginning, the first name as a whole unless wildcards were
  // typed. The inner parentheses keep the "or" from spreading to the other criteria.
  if (!c.nom.isEmpty())
    f += QStringLiteral(" Societes.num in (select numsoc from contacts wHeRe (nom like ") + Motif(QString(), c.nom, QStringLiteral("%")) +
         QStringLiteral(" or prenom like ") + Motif(QString(), c.nom, QString()) +
         QStringLiteral(")) and categorie <> 'CANDIDATS' and");
  if (!c.ape.isEmpty()) f += QStringLiteral(" APE = ") + Litteral(c.ape) + QStringLiteral(" and");
  // The entry for companies without a category finds both NULL and the empty text.
  if (c.categorie == kSansCategorie) f += QStringLiteral(" ifnull(Categorie, '') = '' and");
  else if (!c.categorie.isEmpty()) f += QStringLiteral(" Categorie = ") + Litteral(c.categorie) + QStringLiteral(" and");
  if (!c.ville.isEmpty()) f += QStringLiteral(" ville like ") + Motif(QStringLiteral("%"), c.ville, QStringLiteral("%")) + QStringLiteral(" and");
  // The length compared follows what was typed: "75" tests the first two characters of the postal
  // code, "751" the first three.
  if (!c.departement.isEmpty())
    f += QStringLiteral(" substr(cp, 1, %1) = ").arg(c.departement.size()) + Litteral(c.departement) + QStringLiteral(" and");
  if (!c.telephone.isEmpty()) {
    // Only the last five characters count, so a different prefix does not matter: "0142334455"
    // looks for numbers ending in "34455".
    const QString fin = c.telephone.right(5);
    f += QStringLiteral(" Societes.Num in (select NumSoc From Contacts wHere (Telephone like ") +
         Motif(QStringLiteral("%"), fin, QString()) + QStringLiteral(" or Mobile like ") + Motif(QStringLiteral("%"), fin, QString()) +
         QStringLiteral(")) and");
  }
  const QString libres[] = {c.free1, c.free2, c.free3, c.free4};
  for (int i = 0; i < 4; ++i)
    if (!libres[i].isEmpty())
      f += QStringLiteral(" free%1 like ").arg(i + 1) + Motif(QStringLiteral("%"), libres[i], QStringLiteral("%")) + QStringLiteral(" and");
  if (!c.pays.isEmpty()) f += QStringLiteral(" pays = ") + Litteral(c.pays) + QStringLiteral(" and");
  // These bounds are tested for being empty, not for being positive, so 0 is a real bound here,
  // unlike for the staff and turnover above.
  if (!c.free5B.isEmpty()) f += QStringLiteral(" Free5 >=  ") + Nombre(c.free5B) + QStringLiteral(" and");
  if (!c.free5H.isEmpty()) f += QStringLiteral(" Free5 <=  ") + Nombre(c.free5H) + QStringLiteral(" and");
  if (!c.free6B.isEmpty()) f += QStringLiteral(" Free6 >=  ") + Nombre(c.free6B) + QStringLiteral(" and");
  if (!c.free6H.isEmpty()) f += QStringLiteral(" Free6 <=  ") + Nombre(c.free6H) + QStringLiteral(" and");
  // The function typed with an apostrophe: any one character there.
  if (!c.fonction.isEmpty() && c.mode == u"0")
    f += QStringLiteral(" Societes.Num in (select NumSoc From Contacts wHere fonction like ") +
         Motif(QStringLiteral("%"), QString(c.fonction).replace(u'\'', u'?'), QStringLiteral("%")) + QStringLiteral(") and");

  QStringList codes;
  for (const QString& region : c.regions) {
    const qsizetype tab = region.indexOf(u'\t');
    if (tab < 0) continue;
    // From the tab on, the text is only codes; splitting on spaces relies on the normalising
    // turning the commas into spaces.
    codes << TraitementChaines::NormaliserTexte(region.mid(tab)).trimmed().split(u' ', Qt::SkipEmptyParts);
  }
  // All the chosen regions share one list, so adding a region widens the result: ALSACE alone
  // gives in ('67','68').
  if (!codes.isEmpty()) {
    QStringList litteraux;
    for (const QString& code : codes) litteraux << Litteral(code);
    f += QStringLiteral(" substr(cp, 1, 2) in (") + litteraux.join(u',') + QStringLiteral(") and");
  }

  const std::optional<QString> avance = Avance(c, &r.message);
  if (!avance) return r;
  f += *avance;

  // The events are read now and their company numbers written into the condition. A filter saved
  // from it keeps the companies found at this moment; later events do not change it.
  if (!c.action.isEmpty()) {
    // An apostrophe becomes the one-character wildcard: "d'appel" is searched as "d?appel". The
    // result carries this changed text, as well as the default dates below.
    r.action = QString(c.action).replace(u'\'', u'?');
    if (r.dateDeb.isEmpty()) r.dateDeb = QStringLiteral("01/01/1970");
    if (r.dateFin.isEmpty()) r.dateFin = QStringLiteral("01/01/2030");
    const std::optional<QString> debut = TraitementChaines::EstUneDate(r.dateDeb) ? Dates::DateSQL(r.dateDeb.trimmed()) : std::nullopt;
    if (!debut) {
      r.message = QStringLiteral("Date de début incorrecte");
      return r;
    }
    const std::optional<QDateTime> fin = TraitementChaines::EstUneDate(r.dateFin) ? Dates::LireDate(r.dateFin.trimmed()) : std::nullopt;
    if (!fin) {
      r.message = QStringLiteral("Date de fin incorrecte");
      return r;
    }
    // To the end of the last day: before the next midnight.
    QString sql = QStringLiteral("SELECT NumSoc FROM Evenements WHERE DateEvenement < ? AND DateEvenement >= ? "
                                 "AND Detail LIKE ? ESCAPE '\\'");
    // The order follows the question marks: the upper bound first, then the lower. For an end date
    // of 31/03/2024 the upper bound is 1 April 2024, excluded.
    QVariantList valeurs{Dates::DateSQL(fin->date().addDays(1)), *debut};
    // Motif makes a literal for SQL text, while a bound value must be the bare pattern. So the
    // ESCAPE clause, the outer quotes and the doubled apostrophes are taken off again: "devis"
    // ends as %devis%.
    QString motif = Motif(QStringLiteral("%"), r.action, QStringLiteral("%"));
    motif = motif.left(motif.indexOf(QStringLiteral(" ESCAPE")));
    valeurs << motif.mid(1, motif.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    if (!c.utilEvt.isEmpty()) {
      sql += QStringLiteral(" AND Utilisateur = ?");
      valeurs << c.utilEvt;
    }
    // One number a matching event, read by position and written as digits
    // straight into one buffer: tens of thousands of events make the list.
    QByteArray numeros;
    // Room enough for any 64-bit number, which takes at most 20 characters with its sign; to_chars
    // adds no final zero, so the length comes from the pointer it returns.
    char chiffres[24];
    for (Enregistrements e = base.OuvrirEnregistrements(sql + QStringLiteral(" ORDER BY Num"), valeurs); !e.EstFin(); e.Suivant()) {
      const qint64 numero = e.Entier(0);  // NULL reads 0: both are skipped
      if (numero == 0) continue;
      if (!numeros.isEmpty()) numeros += ',';
      numeros.append(chiffres, std::to_chars(chiffres, chiffres + sizeof chiffres, numero).ptr - chiffres);
    }
    // A company with several events appears several times, which does not change the result of
    // "in". With no event found, -1 keeps the criterion in place so that it matches nothing, where
    // leaving it out would let every company through.
    f += QStringLiteral(" societes.num in (") + (numeros.isEmpty() ? QStringLiteral("-1") : QString::fromLatin1(numeros)) +
         QStringLiteral(") and");
  }
  // Owner admin and APE 6201Z give " Proprietaire = 'admin' and APE = '6201Z' ", the last "and"
  // being cut.
  if (f.endsWith(QStringLiteral("and"))) f.chop(3);
  r.condition = f;
  return r;
}

// Adds the contact's function to a condition, treating an apostrophe as Construire does. No
// parentheses are put around the condition, so it must not have an "or" at its outer level; those
// of Construire keep theirs inside parentheses.
QString FiltreCampagne(const QString& condition, const QString& fonction) {
  if (fonction.isEmpty()) return condition;
  const QString contacts = QStringLiteral(" fonction like ") +
                           Motif(QStringLiteral("%"), QString(fonction).replace(u'\'', u'?'), QStringLiteral("%"));
  return condition.isEmpty() ? contacts : condition + QStringLiteral(" and") + contacts;
}

// A name of exactly kLongueurNom characters is accepted.
Enregistrement VerifierNom(const QString& nom) {
  return nom.size() > kLongueurNom ? Enregistrement::NomTropLong : Enregistrement::Fait;
}

// The name is checked again here, so a caller may skip VerifierNom, and before the condition: with
// both wrong, the name is what gets reported.
Enregistrement Enregistrer(Base& base, const QString& nom, const QString& condition) {
  if (VerifierNom(nom) != Enregistrement::Fait) return Enregistrement::NomTropLong;
  // A text the company list could not run is not kept as a dead filter.
  if (condition.trimmed().isEmpty()) return Enregistrement::SansCritere;
  // The condition is stored as data, through a bound value, behind the select that makes it a
  // complete request.
  const bool ecrit = base.Executer(
      QStringLiteral("INSERT INTO Requetes (NomReq, Categorie, ContenuReq, DtMAJ, NumDist) VALUES (?, ?, ?, ?, 0)"),
      QVariantList{nom, QStringLiteral("Societes"), QString(QStringLiteral("Select * from Societes where ") + condition),
                   Horloge::MaintenantTexteBase()});
  return ecrit ? Enregistrement::Fait : Enregistrement::Echec;
}

QString Message(Enregistrement resultat) {
  switch (resultat) {
    case Enregistrement::Fait: return QStringLiteral("Enregistrement effectué");
    case Enregistrement::SansCritere:
      return QStringLiteral("Aucun critère n'est renseigné : le filtre n'a pas été enregistré.");
    case Enregistrement::NomTropLong: return QStringLiteral("Le nom du filtre ne peut pas dépasser 50 caractères.");
    case Enregistrement::Echec: return QStringLiteral("Le filtre n'a pas pu être enregistré.");
  }
  // Reached only by a value outside the enumeration. With no default in the switch, a compiler can
  // warn when a new result lacks its message.
  return QString();
}

QStringList Categories(Base& base) {
  QStringList categories;
  bool sansCategorie = false;
  // The column compares without regard to case: one entry per category;
  // the trash is no category.
  for (Enregistrements e = base.OuvrirEnregistrements(
           QStringLiteral("SELECT DISTINCT ifnull(Categorie, '') FROM Societes WHERE ifnull(Categorie, '') <> 'DELETED' "
                          "ORDER BY 1"));
       !e.EstFin(); e.Suivant()) {
    const QString categorie = e.Texte(0);
    // NULL, empty and blank categories are gathered into a single entry, placed last whatever the
    // sort; Construire recognises that entry by the same constant.
    if (categorie.trimmed().isEmpty()) sansCategorie = true;
    else categories << categorie;
  }
  if (sansCategorie) categories << kSansCategorie;
  return categories;
}

}  // namespace FiltreSocietes
