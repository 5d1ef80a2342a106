// The regional settings read from Qt's locales: patterns that write what Qt
// writes, names in the order the core counts them, the separators; and the
// clock.
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <QtTest>

#include "../core/CLocales.h"
#include "QtRegional.h"
#include "text/DatePattern.h"
#include "tools/IndexGenerators.h"

using namespace kelp;
using namespace kelp::gui;

namespace {

DateTime ToCore(const QDate& d, const QTime& t) {
  DateTime out = DateOf(d.year(), d.month(), d.day());
  out.hour = t.hour();
  out.minute = t.minute();
  out.second = t.second();
  return out;
}

// Locales that write ASCII digits; the core writes no others.
QList<QLocale> AsciiDigitLocales() {
  QList<QLocale> out;
  for (const QLocale& l : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory))
    if (l.zeroDigit() == QStringLiteral("0")) out.push_back(l);
  return out;
}

}  // namespace

class QtRegionalTest : public QObject {
  Q_OBJECT

 private slots:
  // Made at once where they are not installed: the C library keeps its
  // answer for a name it has looked for.
  void initTestCase() {
    (void)kelp::test::AvailableCLocales({"en_US.UTF-8", "de_DE.UTF-8", "fi_FI.UTF-8", "sv_SE.UTF-8", "ja_JP.UTF-8"});
  }

  // Every locale's short date and short time, formatted by the core from the
  // converted pattern, reads as Qt writes it: fields, literal text, quotes,
  // AM/PM and its case.
  void shortFormatsWriteWhatQtWrites() {
    const QDate dates[] = {QDate(2024, 12, 21), QDate(2005, 3, 1), QDate(1998, 9, 6)};
    const QTime times[] = {QTime(9, 5, 7), QTime(21, 5, 7), QTime(0, 30, 0), QTime(12, 0, 0)};
    QStringList wrong;
    const QList<QLocale> locales = AsciiDigitLocales();
    QVERIFY(locales.size() > 100);
    for (const QLocale& l : locales) {
      const RegionalSettings r = QtRegional(l).Settings();
      const std::string datePattern = PatternFromQtFormat(l.dateFormat(QLocale::ShortFormat));
      const std::string timePattern = PatternFromQtFormat(l.timeFormat(QLocale::ShortFormat));
      for (const QDate& d : dates) {
        const std::string ours = FormatDatePattern(datePattern, ToCore(d, QTime(0, 0)), r.names);
        const std::string qt = l.toString(d, QLocale::ShortFormat).toStdString();
        if (ours != qt) wrong << l.name() + ": " + QString::fromStdString(ours) + " vs " + QString::fromStdString(qt);
      }
      for (const QTime& t : times) {
        const std::string ours = FormatDatePattern(timePattern, ToCore(QDate(2024, 3, 1), t), r.names);
        const std::string qt = l.toString(t, QLocale::ShortFormat).toStdString();
        if (ours != qt) wrong << l.name() + ": " + QString::fromStdString(ours) + " vs " + QString::fromStdString(qt);
      }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 20).join('\n')));
  }

  // The long time has seconds and no time zone, nor the brackets and commas
  // that held it.
  void longTimesLeaveTheTimeZoneOut() {
    struct Case {
      const char* locale;
      QTime time;
      const char* expected;
    };
    const Case cases[] = {
        {"en_US", QTime(21, 5, 7), "9:05:07 PM"},         // h:mm:ss AP t
        {"en_US", QTime(9, 5, 7), "9:05:07 AM"},
        {"de_DE", QTime(9, 5, 7), "09:05:07"},            // HH:mm:ss t
        {"es_ES", QTime(9, 5, 7), "9:05:07"},             // H:mm:ss (t)
        {"zh_CN", QTime(21, 5, 7), "21:05:07"},           // t HH:mm:ss
        {"sq_AL", QTime(21, 5, 7), "9:05:07 E PASDITES"},  // h:mm:ss AP, t
        {"fr_CA", QTime(21, 5, 7), "21 h 05 min 07 s"},   // HH 'h' mm 'min' ss 's' t
        {"bg_BG", QTime(21, 5, 7), "21:05:07 \xD1\x87."}, // H:mm:ss 'ч'. t
        {"fi_FI", QTime(21, 5, 7), "21.05.07"},           // H.mm.ss t
    };
    for (const auto& c : cases) {
      const RegionalSettings r = QtRegional(QLocale(QString::fromLatin1(c.locale))).Settings();
      QCOMPARE(QString::fromStdString(FormatDatePattern(r.longTimePattern, ToCore(QDate(2024, 3, 1), c.time), r.names)),
               QString::fromUtf8(c.expected));
    }
  }

  void namesRunFromSundayAndFromJanuary() {
    const DateNames n = QtRegional(QLocale(QLocale::English, QLocale::UnitedStates)).Settings().names;
    const std::array<std::string, 7> days = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const std::array<std::string, 7> longDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                 "Thursday", "Friday", "Saturday"};
    const std::array<std::string, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    QVERIFY(n.shortDays == days);
    QVERIFY(n.longDays == longDays);
    QVERIFY(n.shortMonths == months);
    QCOMPARE(QString::fromStdString(n.longMonths[0]), QStringLiteral("January"));
    QCOMPARE(QString::fromStdString(n.longMonths[11]), QStringLiteral("December"));
  }

  void separatorsFromTheShortFormats() {
    struct Case {
      const char* locale;
      const char* date;
      const char* time;
    };
    const Case cases[] = {
        {"en_US", "/", ":"},  // M/d/yy, h:mm AP
        {"de_DE", ".", ":"},  // dd.MM.yy, HH:mm
        {"fi_FI", ".", "."},  // d.M.yyyy, H.mm
        {"sv_SE", "-", ":"},  // yyyy-MM-dd, HH:mm
        {"hu_HU", ".", ":"},  // yyyy. MM. dd.: the blank is dropped
        {"fr_CA", "-", ":"},  // yyyy-MM-dd, HH 'h' mm: a word is no separator
    };
    for (const auto& c : cases) {
      const DateNames n = QtRegional(QLocale(QString::fromLatin1(c.locale))).Settings().names;
      QCOMPARE(QString::fromStdString(n.dateSeparator), QString::fromLatin1(c.date));
      QCOMPARE(QString::fromStdString(n.timeSeparator), QString::fromLatin1(c.time));
    }
    // The calendar prompt starts with the locale's separator.
    const DateNames german = QtRegional(QLocale(QLocale::German, QLocale::Germany)).Settings().names;
    QCOMPARE(QString::fromStdString(MonthPromptText(DateOf(2024, 3, 1), german)), QStringLiteral("3.2024"));
  }

  // The system's short date and long time are the C library's, as `date +%x`
  // and `date +%X` write them: four-digit years where it has them, with its
  // separators and AM/PM texts. A locale that is not installed (nor can be
  // made here) is said so and checked as C.
  void theSystemsFormatsAreTheCLibrarys_data() {
    QTest::addColumn<QString>("qtLocale");
    QTest::addColumn<QString>("cLocale");
    QTest::addColumn<QString>("date");  // 21 December 2024
    QTest::addColumn<QString>("time");  // 21:05:07
    QTest::addColumn<QString>("calendarPrompt");
    QTest::newRow("en_US") << "en_US" << "en_US.UTF-8" << "12/21/2024" << "09:05:07 PM" << "3/2024";
    QTest::newRow("de_DE") << "de_DE" << "de_DE.UTF-8" << "21.12.2024" << "21:05:07" << "3.2024";
    QTest::newRow("fi_FI") << "fi_FI" << "fi_FI.UTF-8" << "21.12.2024" << "21.05.07" << "3.2024";
    QTest::newRow("sv_SE") << "sv_SE" << "sv_SE.UTF-8" << "2024-12-21" << "21:05:07" << "3-2024";
    QTest::newRow("ja_JP") << "ja_JP" << "ja_JP.UTF-8" << QString::fromUtf8("2024\u5E7412\u670821\u65E5")
                           << QString::fromUtf8("21\u664205\u520607\u79D2") << "3/2024";
    QTest::newRow("C") << "C" << "C" << "12/21/24" << "21:05:07" << "3/2024";
  }
  void theSystemsFormatsAreTheCLibrarys() {
    QFETCH(QString, qtLocale);
    QFETCH(QString, cLocale);
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, calendarPrompt);
    if (kelp::test::AvailableCLocales({cLocale.toStdString()}).empty()) {
      qWarning("%s is not installed here: checked as C", qPrintable(cLocale));
      cLocale = "C";
      date = "12/21/24";
      time = "21:05:07";
      calendarPrompt = "3/2024";
    }
    // Named, and as the environment's locale.
    const QtRegional named(QLocale(qtLocale), cLocale.toStdString());
    qputenv("LC_ALL", cLocale.toUtf8());
    const QtRegional system;
    const RegionalSettings bySystem = system.Settings();
    qunsetenv("LC_ALL");
    for (const RegionalSettings& r : {named.Settings(), bySystem}) {
      const DateTime when = ToCore(QDate(2024, 12, 21), QTime(21, 5, 7));
      QCOMPARE(QString::fromStdString(FormatDatePattern(r.shortDatePattern, when, r.names)), date);
      QCOMPARE(QString::fromStdString(FormatDatePattern(r.longTimePattern, when, r.names)), time);
      QCOMPARE(QString::fromStdString(MonthPromptText(DateOf(2024, 3, 1), r.names)), calendarPrompt);
    }
  }

  void clockGivesTheLocalDateWithItsWeekday() {
    const QDate before = QDate::currentDate();
    const DateTime now = QtClock().Now();
    const QDate after = QDate::currentDate();
    const QDate got(now.year, now.month, now.day);
    QVERIFY(got == before || got == after);
    QCOMPARE(now.weekday, WeekdayOf(now.year, now.month, now.day));
    QVERIFY(now.hour >= 0 && now.hour <= 23 && now.minute >= 0 && now.minute <= 59);
  }
};

QTEST_GUILESS_MAIN(QtRegionalTest)
#include "QtRegionalTest.moc"
