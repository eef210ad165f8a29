#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include "common/AppState.h"
#include "common/InputChecks.h"
#include "platform/Cp949.h"
#include "platform/Services.h"
#include "support/ScriptedPrompter.h"
#include "support/FixedClock.h"

using namespace pel;

namespace {

struct DecimalPlaces {
    explicit DecimalPlaces(int d) : old(appState().gDecimalPlaces) { appState().gDecimalPlaces = d; }
    ~DecimalPlaces() { appState().gDecimalPlaces = old; }
    int old;
};

// A system locale that writes numbers differently, to show that none of it leaks in.
struct GermanLocale {
    GermanLocale() : old(QLocale()) { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~GermanLocale() { QLocale::setDefault(old); }
    QLocale old;
};

QString textUtf8(const char* s) { return QString::fromUtf8(s); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// byte widths

TEST(ByteWidth, CountsCodePage949Bytes) {
    struct Case { const char* text; int bytes; };
    const Case cases[] = {
        {"", 0}, {"abc", 3}, {"가나", 4}, {"A가B", 4},
        {"똠", 2},          // in code page 949, not in EUC-KR
        {"\\~", 2},         // ASCII stays one byte each
        {"ㄱ一", 4},         // a Hangul letter and a Hanja are double-byte too
        {"é", 1},           // not in the code page: written as '?'
        {"😀x", 2},         // outside the BMP: one '?', never half a pair
    };
    for (const Case& c : cases) EXPECT_EQ(ByteLength(textUtf8(c.text)), c.bytes) << c.text;
    EXPECT_EQ(toCp949(textUtf8("똠\\a😀")), QByteArray("\x8C\x63\\a?"));
    EXPECT_EQ(toCp949(textUtf8("가")), QByteArray("\xB0\xA1"));
}

// The bytes a printer or the pole gets of a text: each control character a blank, one byte as
// ByteLength counts it, so that the fields after it keep their columns.
TEST(ByteWidth, DeviceBytesCarryNoControlCharacters) {
    QString everyControl;
    for (char16_t c = 0; c < 0x20; ++c) everyControl += QChar(c);
    everyControl += QChar(0x7f);
    for (char16_t c = 0x80; c < 0xa0; ++c) everyControl += QChar(c);
    const struct {
        const char* what;
        QString text;
        QByteArray bytes;
    } cases[] = {
        {"a reset and a drawer pulse", textUtf8("맛집\x1b@\x1bp0ZZ\n2층"), QByteArray::fromHex("b8c0c1fd 20 40 20 70 30 5a 5a 20 32 c3fe")},
        {"a reset and a cut", textUtf8("김치\x1b@\x1dV"), QByteArray::fromHex("b1e8c4a1 2040 2056")},
        {"CR LF inside a text", textUtf8("가\r\n나"), QByteArray::fromHex("b0a1 2020 b3aa")},
        {"every control character, C1 too", everyControl, QByteArray(65, ' ')},
        {"text stays as it is", textUtf8("똠 A~"), QByteArray::fromHex("8c63 20 41 7e")},
    };
    for (const auto& c : cases) {
        const QByteArray got = toCp949(c.text);
        EXPECT_EQ(got.toHex(' '), c.bytes.toHex(' ')) << c.what;
        EXPECT_EQ(ByteLength(c.text), got.size()) << c.what;
        EXPECT_EQ(cp949Width(c.text), got.size()) << c.what;
    }
}

// Device bytes are ASCII or whole two-byte characters. The Windows table gives two code points as
// a lone byte above ASCII: U+0080 (a control character, a blank already) and U+F8F7 (0xFF), which
// would take the next byte into a character of its own on a printer; it is written as '?'.
// Everything else comes out as before.
TEST(ByteWidth, DeviceBytesAreWholeCharacters) {
    const auto u = [](char16_t c) { return QString(QChar(c)); };
    const struct {
        const char* what;
        QString text;
        QByteArray bytes;
    } cases[] = {
        {"U+F8F7", u(0xF8F7), "?"},
        {"U+F8F7 between a syllable and a letter", textUtf8("가") + u(0xF8F7) + "A", QByteArray::fromHex("b0a1 3f 41")},
        {"U+0080, a control character", u(0x80), " "},
        {"Hangul syllables, 똠 too", textUtf8("김치찌개 똠양꿍"), QByteArray::fromHex("b1e8c4a1 c2eeb0b3 20 8c63 bee7 b2e1")},
        {"a Hangul letter and a Hanja", textUtf8("ㄱ一"), QByteArray::fromHex("a4a1 ece9")},
        {"ASCII", textUtf8("A~\\ 0"), "A~\\ 0"},
        {"control characters", textUtf8("\x1b@\r\n\x7f"), " @   "},
        {"not in the code page", textUtf8("é😀"), "??"},
    };
    for (const auto& c : cases) {
        const QByteArray got = toCp949(c.text);
        EXPECT_EQ(got.toHex(' '), c.bytes.toHex(' ')) << c.what;
        EXPECT_EQ(ByteLength(c.text), got.size()) << c.what;
    }
    // Every character of the basic plane: one ASCII byte, or a lead byte 0x81-0xFE and a trail
    // byte 0x41-0xFE.
    for (char32_t cp = 0; cp <= 0xFFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        const QByteArray b = toCp949(u(static_cast<char16_t>(cp)));
        const auto at = [&b](int i) { return static_cast<unsigned char>(b.at(i)); };
        const bool whole = (b.size() == 1 && at(0) < 0x80) ||
                           (b.size() == 2 && at(0) >= 0x81 && at(0) <= 0xFE && at(1) >= 0x41 && at(1) <= 0xFE);
        EXPECT_TRUE(whole) << "U+" << std::hex << static_cast<unsigned>(cp) << " gives " << b.toHex(' ').constData();
    }
}

TEST(ByteWidth, LeftBytesNeverCutsACharacterInHalf) {
    struct Case { const char* text; int n; const char* expected; };
    const Case cases[] = {
        {"가나다", 4, "가나"}, {"가나다", 3, "가"},  {"가나다", 1, ""},   {"가나다", 6, "가나다"},
        {"가나다", 99, "가나다"}, {"a가b", 2, "a"},   {"a가b", 3, "a가"}, {"ab가", 3, "ab"},
        {"abc", 0, ""},        {"abc", -1, ""},    {"😀a", 1, "😀"},
    };
    for (const Case& c : cases) {
        const QString got = LeftBytes(textUtf8(c.text), c.n);
        EXPECT_EQ(got, textUtf8(c.expected)) << c.text << " " << c.n;
        EXPECT_LE(ByteLength(got), std::max(c.n, 0));
    }
}

TEST(ByteWidth, PadsToTheExactWidth) {
    struct Case { bool left; const char* text; int width; const char* pad; const char* expected; };
    const Case cases[] = {
        {true, "가나", 6, " ", "  가나"},
        {false, "가나", 6, " ", "가나  "},
        {false, "abc", 2, " ", "ab"},
        {true, "abc", 3, " ", "abc"},
        {true, "가나", 4, " ", "가나"},
        {true, "가나다", 5, " ", " 가나"},  // a syllable straddling the cut goes; a blank takes its byte
        {false, "가나다", 5, " ", "가나 "},
        {false, "ab가", 3, " ", "ab "},
        {true, "7", 5, "0", "00007"},
        {false, "x", 4, "가", "x가 "},       // a double-byte pad never overshoots
        {true, "", 3, " ", "   "},
        {true, "abc", 0, " ", ""},
    };
    for (const Case& c : cases) {
        const QString got = c.left ? LPad(textUtf8(c.text), c.width, textUtf8(c.pad)) : rpad(textUtf8(c.text), c.width, textUtf8(c.pad));
        EXPECT_EQ(got, textUtf8(c.expected)) << (c.left ? "LPad " : "rpad ") << c.text << " " << c.width;
        EXPECT_EQ(ByteLength(got), c.width) << c.text;
    }
}

// Layout code shows no box: an empty pad character gives an empty text, never a half-laid line.
TEST(ByteWidth, PaddingWithNoPadCharacterGivesEmptyWithoutABox) {
    test::ScriptedPrompter p;
    EXPECT_EQ(LPad(textUtf8("ab"), 5, QString()), QString());
    EXPECT_EQ(rpad(textUtf8("ab"), 5, QString()), QString());
    EXPECT_EQ(rpad(textUtf8("ab"), 2, QString()), textUtf8("ab"));
    EXPECT_EQ(p.count(), 0u);
}

// ---------------------------------------------------------------------------------------------
// dates and times

TEST(CheckDate, NormalisesTheAcceptedForms) {
    test::FixedClock clk(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    test::ScriptedPrompter p;
    struct Case { const char* typed; const char* expected; };
    const Case cases[] = {
        {"1", "2026-12-01"},     {"14", "2026-12-14"},     {"101", "2026-01-01"},  {"0101", "2026-01-01"},
        {"1001", "2026-10-01"},  {"1225", "2026-12-25"},   {"040101", "2004-01-01"}, {"991231", "2099-12-31"},
        {"20040101", "2004-01-01"}, {"2004-01-01", "2004-01-01"}, {"2024-02-29", "2024-02-29"},
        {"2004.1.5", "2004-01-05"}, {"2004/01/05", "2004-01-05"},
    };
    for (const Case& c : cases) {
        QString t = textUtf8(c.typed);
        EXPECT_TRUE(CheckDate(t)) << c.typed;
        EXPECT_EQ(t, textUtf8(c.expected)) << c.typed;
    }
    EXPECT_EQ(p.count(), 0u);
}

TEST(CheckDate, RefusesOtherTextsWithTheFormsBoxAndKeepsTheText) {
    test::FixedClock clk(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    const char* refused[] = {"",        "230",      "0",        "32",        "1301",      "20230229",
                             "2530",    "abc",      "12345",    "2004-13-01", "2004-01-01x", "00000101",
                             "04-01-01", "2004-1-32", "1234567", " 1"};
    for (const char* typed : refused) {
        test::ScriptedPrompter p;
        QString t = textUtf8(typed);
        EXPECT_FALSE(CheckDate(t)) << typed;
        EXPECT_EQ(t, textUtf8(typed));
        ASSERT_EQ(p.count(), 1u) << typed;
        EXPECT_TRUE(p.last().text.startsWith(textUtf8("[") + textUtf8(typed) + textUtf8("]는 날짜형식이 아닙니다."))) << typed;
        EXPECT_EQ(p.last().icon, MsgIcon::Information);
    }
    test::ScriptedPrompter p;
    QString t = textUtf8("230");
    CheckDate(t);
    EXPECT_EQ(p.last().caption, appState().gAppTitle);
    EXPECT_EQ(p.last().text, textUtf8("[230]는 날짜형식이 아닙니다.             \r\n\r\n"
                               " 가능한 형식은 아래와 같습니다.\r\n\r\n"
                               "   * 2004-01-01\r\n   * 20040101\r\n   * 040101\r\n   * 0101\r\n"
                               "   * 101 (※10월1일은 1001)\r\n   * 1 (당월의 일자지정시)"));
}

TEST(CheckTime, NormalisesAndRefuses) {
    struct Case { const char* typed; bool ok; const char* result; const char* boxFirstLine; };
    const Case cases[] = {
        {"9", true, "09:00", nullptr},     {"14", true, "14:00", nullptr},   {"1425", true, "14:25", nullptr},
        {"0105", true, "01:05", nullptr},  {"14:25", true, "14:25", nullptr}, {"14.25", true, "14:25", nullptr},
        {"25", false, "25", "[25:00]는 시간형식이 아닙니다."},
        {"2460", false, "2460", "[24:60]는 시간형식이 아닙니다."},
        {"ab", false, "ab", "[ab:00]는 시간형식이 아닙니다."},
        {"", false, "", nullptr},          {"123", false, "123", nullptr},   {"123456", false, "123456", nullptr},
    };
    for (const Case& c : cases) {
        test::ScriptedPrompter p;
        QString t = textUtf8(c.typed);
        EXPECT_EQ(CheckTime(t), c.ok) << c.typed;
        EXPECT_EQ(t, textUtf8(c.result)) << c.typed;
        if (c.boxFirstLine) {
            ASSERT_EQ(p.count(), 1u) << c.typed;
            EXPECT_EQ(p.last().text, textUtf8(c.boxFirstLine) + textUtf8("\r\n시:분 방식으로 입력하세요.\r\n예) 14:25 또는 1425\r\n"
                                                           "     01:05 또는 0105"));
        } else {
            EXPECT_EQ(p.count(), 0u) << c.typed;
        }
    }
}

TEST(WeekdayText, IsKoreanWhateverTheSystemLocale) {
    GermanLocale de;
    EXPECT_EQ(WeekdayText(QDate(2026, 12, 14), false), textUtf8("월요일"));
    EXPECT_EQ(WeekdayText(QDate(2026, 12, 13), true), textUtf8("일"));
}

// ---------------------------------------------------------------------------------------------
// numbers

TEST(MoneyParser, AcceptsSeparatorsAndRefusesLooseForms) {
    struct Ok { const char* text; int64_t raw; };
    const Ok ok[] = {
        {"0", 0},           {"1234", 12340000},   {"1,234", 12340000}, {"1,234,567", 12345670000},
        {"1,2345", 123450000},  // while typing, the separators are where the last format put them
        {"-1,234.5", -12345000}, {"   12 ", 120000}, {"5.", 50000},   {".5", 5000},  {"-0.25", -2500},
        {"0.00005", 0},     {"0.00015", 2},       {"0.000051", 1},     {"-.5", -5000},
    };
    for (const Ok& c : ok) {
        const auto v = ParseMoney(textUtf8(c.text));
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(v->raw(), c.raw) << c.text;
    }
    const char* bad[] = {"",    " ",    "-",    ".",    "1e5",  "(5)",  "&H10", "0x10", "+5",   "1 000",
                         "1,",  ",1",   "1,,2", "1.2.3", "--1", "1-",   "１２", "5원",  "1.000,5", "inf", "-."};
    for (const char* b : bad) EXPECT_FALSE(ParseMoney(textUtf8(b)).has_value()) << b;
}

// The range is checked on the digits before any arithmetic: nothing past it wraps to the other sign.
TEST(MoneyParser, RefusesEveryFigureBeyondTheMoneyRange) {
    struct Case { const char* text; std::optional<int64_t> raw; };
    const Case cases[] = {
        {"922337203685477", 9223372036854770000},
        {"-922337203685477", -9223372036854770000},
        {"922,337,203,685,477", 9223372036854770000},
        {"922337203685476.9999", 9223372036854769999},
        {"922337203685476.99995", 9223372036854770000},  // rounds up onto the limit
        {"0000922337203685477", 9223372036854770000},
        {"922337203685477.0000", 9223372036854770000},
        {"922337203685477.0001", std::nullopt},
        {"922337203685477.5", std::nullopt},
        {"922337203685478", std::nullopt},
        {"-922337203685478", std::nullopt},
        {"999999999999999", std::nullopt},
        {"-999999999999999", std::nullopt},
        {"999999999999999.99", std::nullopt},
        {"1000000000000000", std::nullopt},
        {"12345678901234567890", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto v = ParseMoney(textUtf8(c.text));
        EXPECT_EQ(v.has_value(), c.raw.has_value()) << c.text;
        if (v && c.raw) {
            EXPECT_EQ(v->raw(), *c.raw) << c.text;
        }
        EXPECT_EQ(ParseQuantity(textUtf8(c.text)).has_value(), c.raw.has_value()) << c.text;
    }
}

TEST(NumberFormats, NeverFollowTheSystemLocale) {
    GermanLocale de;
    EXPECT_EQ(MoneyText(Currency::fromWhole(1234567), 0, true), textUtf8("1,234,567"));
    EXPECT_EQ(MoneyText(Currency::fromRaw(-12345000), 0, true), textUtf8("-1,235"));
    EXPECT_EQ(MoneyText(Currency::fromRaw(5000), 0, true), textUtf8("1"));
    EXPECT_EQ(MoneyText(Currency::fromRaw(-4000), 0, true), textUtf8("0"));
    EXPECT_EQ(MoneyText(Currency::fromRaw(12345000), 2, true), textUtf8("1,234.50"));
    EXPECT_EQ(MoneyText(Currency::fromRaw(9999950), 2, true), textUtf8("1,000.00"));

    struct Case { int places; float v; const char* expected; };
    const Case cases[] = {
        {0, 0.4f, ""},    {0, 0.0f, "0"},   {0, 1234.5f, "1,235"}, {0, -2.5f, "-3"},
        {1, 0.5f, ".5"},  {1, 0.0f, "0.0"}, {1, 0.15f, ".2"},      {1, 1234.56f, "1,234.6"},
        {2, 0.0f, "0.00"}, {2, 1234.567f, "1,234.57"}, {2, 0.001f, ".00"},
        {3, 5.0f, ""},    {3, 0.0f, ""},    {-1, 5.0f, ""},
    };
    for (const Case& c : cases) {
        DecimalPlaces dp(c.places);
        EXPECT_EQ(FormatByDecimals(c.v), textUtf8(c.expected)) << c.places << " " << c.v;
    }
}

TEST(FormatNumberBox, SeparatesRightAlignsAndPutsTheCaretAtTheEnd) {
    QLineEdit box;
    box.resize(200, 24);
    box.setText(textUtf8("1234567"));
    FormatNumberBox(&box);
    const QString first = box.text();
    EXPECT_EQ(first.trimmed(), textUtf8("1,234,567"));
    EXPECT_TRUE(first.startsWith(textUtf8(" ")));
    EXPECT_EQ(box.cursorPosition(), first.size());
    // Right-aligned: the padded text fills the box to within a blank or two.
    const QFontMetrics fm(box.font());
    const int blank = fm.horizontalAdvance(textUtf8("  ")) - fm.horizontalAdvance(textUtf8(" "));
    EXPECT_GT(fm.horizontalAdvance(first), box.width() - 12 - 4 * blank);
    EXPECT_LT(fm.horizontalAdvance(first), box.width());
    FormatNumberBox(&box);
    EXPECT_EQ(box.text(), first);  // formatting again changes nothing

    struct Case { const char* typed; const char* trimmed; };
    const Case cases[] = {{"abc", "0"}, {"", "0"}, {"1e5", "0"}, {"12.50", "12.50"}, {"-", "-"}, {"-1234", "-1,234"}};
    for (const Case& c : cases) {
        box.setText(textUtf8(c.typed));
        FormatNumberBox(&box);
        EXPECT_EQ(box.text().trimmed(), textUtf8(c.trimmed)) << c.typed;
    }
    box.setText(textUtf8("abc"));
    FormatNumberBox(&box);
    EXPECT_EQ(box.text(), textUtf8("0"));  // no padding for the "0" of a text that is not a number

    // Too narrow for the separators: the plain digits, or the text left as it was.
    QLineEdit narrow;
    narrow.resize(70, 24);
    narrow.setText(textUtf8("123456789"));
    FormatNumberBox(&narrow);
    EXPECT_TRUE(narrow.text().trimmed() == textUtf8("123456789")) << narrow.text().toStdString();
}

// A box too narrow for a figure with decimals keeps the figure as typed: typed key by key, the
// point and the decimals after it stay, so the box reads the amount that was typed.
// Every width from one that holds none of the figure to one that holds it all with its separators,
// so some width holds the whole part but not the point.
TEST(FormatNumberBox, ATooWideFigureKeepsItsPointAndDecimals) {
    for (const char* typed : {"12345678.55", "-9,999,999.25"})
        for (int width = 40; width <= 200; width += 4) {
            QLineEdit box;
            box.resize(width, 24);
            QObject::connect(&box, &QLineEdit::textChanged, &box, [&box] { FormatNumberBox(&box); });
            box.show();
            box.setFocus();
            QTest::keyClicks(&box, textUtf8(typed));
            EXPECT_EQ(ParseMoney(box.text()), ParseMoney(textUtf8(typed)))
                << typed << " at " << width << " px shows " << box.text().toStdString();
        }
}

TEST(FormatNumberBox, FollowsTypingFromTheBoxsOwnChangeSignal) {
    QLineEdit box;
    box.resize(200, 24);
    QObject::connect(&box, &QLineEdit::textChanged, &box, [&box] { FormatNumberBox(&box); });
    box.show();
    box.setFocus();
    QTest::keyClicks(&box, textUtf8("1234567"));
    EXPECT_EQ(box.text().trimmed(), textUtf8("1,234,567"));
    EXPECT_EQ(ParseMoney(box.text()), Currency::fromWhole(1234567));  // the readers take the box as it shows
}

// One stray key in a box being typed into keeps the figure and says why; the figure is never
// thrown away for "0".
TEST(FormatNumberBox, AStrayLetterTypedKeepsTheFigure) {
    test::ScriptedPrompter prompts;
    QLineEdit box;
    box.resize(200, 24);
    QObject::connect(&box, &QLineEdit::textEdited, &box, [&box] { FormatNumberBox(&box); });
    box.show();
    box.setFocus();
    QTest::keyClicks(&box, textUtf8("12500"));
    QTest::keyClicks(&box, textUtf8("x"));
    EXPECT_EQ(box.text().trimmed(), textUtf8("12,500"));
    EXPECT_EQ(prompts.texts(), QStringList{textUtf8("숫자만 입력할 수 있습니다.")});
    QTest::keyClicks(&box, textUtf8("0"));
    EXPECT_EQ(box.text().trimmed(), textUtf8("125,000")) << "typing goes on at the end of the figure";
}

// What a number box or cell may hold, told in Korean with the field's name; a point is never
// dropped ("2.5" is never 25) and a figure beyond the limit names the limit.
TEST(CheckNumberText, RefusesWhatTheFieldCannotHoldNamingTheField) {
    const NumberRule whole{.decimals = 0};
    const NumberRule two{.decimals = 2, .largest = 9999999};
    const NumberRule count{.decimals = 0, .largest = 32767, .negative = false};
    struct Case {
        const char* text;
        const NumberRule* rule;
        std::optional<double> value;
        const char* message;
    };
    const Case cases[] = {
        {"1,250", &whole, 1250, ""},
        {"", &whole, 0, ""},
        {"2.5", &whole, std::nullopt, "[재고량]에는 소수점 이하를 입력할 수 없습니다. 정수로 입력하세요."},
        {"2.0", &whole, 2, ""},  // a zero after the point is no decimal
        {"2.", &whole, 2, ""},
        {"0.125", &two, std::nullopt, "[재고량]에는 소수점 이하 2자리까지 입력할 수 있습니다."},
        {"-0.25", &two, -0.25, ""},
        {"12345678901234567890", &whole, std::nullopt, "[재고량]에는 -999,999,999,999부터 999,999,999,999까지 입력할 수 있습니다."},
        {"10000000", &two, std::nullopt, "[재고량]에는 -9,999,999부터 9,999,999까지 입력할 수 있습니다."},
        {"32768", &count, std::nullopt, "[재고량]에는 0부터 32,767까지 입력할 수 있습니다."},
        {"-1", &count, std::nullopt, "[재고량]은(는) 0 이상이어야 합니다."},
        {"12a", &whole, std::nullopt, "[재고량]에 숫자를 입력하세요."},
    };
    for (const Case& c : cases) {
        QString why;
        const auto v = CheckNumberText(textUtf8("재고량"), textUtf8(c.text), *c.rule, &why);
        EXPECT_EQ(v ? std::optional<double>(v->toDouble()) : std::nullopt, c.value) << c.text;
        EXPECT_EQ(why, textUtf8(c.message)) << c.text;
    }
    const NumberRule required{.emptyIsZero = false};
    QString why;
    EXPECT_FALSE(CheckNumberText(textUtf8("판매가"), textUtf8(" "), required, &why));
    EXPECT_EQ(why, textUtf8("[판매가]에 숫자를 입력하세요."));
}

// ---------------------------------------------------------------------------------------------
// texts

TEST(CodeAndName, SplitAtTheFirstBlank) {
    struct Case { const char* text; const char* code; const char* name; };
    const Case cases[] = {
        {"C001 홍길동", "C001", "홍길동"},
        {"C001 홍 길동", "C001", "홍 길동"},
        {"C001  홍길동", "C001", " 홍길동"},  // the name is not trimmed
        {"홍길동", "", "홍길동"},
        {" C001 홍길동", "", "C001 홍길동"},
        {"   ", "", "  "},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CodePart(textUtf8(c.text)), textUtf8(c.code)) << c.text;
        EXPECT_EQ(NamePart(textUtf8(c.text)), textUtf8(c.name)) << c.text;
    }
}

TEST(NullToStr, GivesEmptyForNull) {
    EXPECT_EQ(NullToStr(QVariant()), QString());
    EXPECT_EQ(NullToStr(QVariant(QMetaType(QMetaType::QString))), QString());
    EXPECT_EQ(NullToStr(QVariant(12)), textUtf8("12"));
    EXPECT_EQ(NullToStr(QVariant(textUtf8("김치찌개"))), textUtf8("김치찌개"));
}

TEST(FormatPhoneNo, SplitsKoreanNumbersAndSurvivesShortOnes) {
    struct Case { const char* src; const char* result; const char* rest; };
    const Case cases[] = {
        {"0212345678", "02-1234-5678", "1234-5678"},
        {"021234567", "02-123-4567", "123-4567"},
        {"0311234567", "031-123-4567", "123-4567"},
        {"01012345678", "010-1234-5678", "1234-5678"},
        {"(02)123-4567", "02-123-4567", "123-4567"},
        {"031) 123-4567", "031-123-4567", "123-4567"},
        {"12345678", "1234-5678", "1234-5678"},
        {"01234567", "0123-4567", "0123-4567"},  // eight digits: no area code
        {"12345", "12345", "12345"},             // five characters or fewer: unchanged
        {"02-12", "02-12", "02-12"},
        {"021234", "02-1234", "02-1234"},        // no room for a middle part
        {"02)123", "0-2123", "0-2123"},
        {"(02)-12", "0212", "0212"},             // four digits or fewer after dropping the rest
        {"전화없음입니다", "", ""},
    };
    for (const Case& c : cases) {
        QString rest;
        EXPECT_EQ(FormatPhoneNo(textUtf8(c.src), &rest), textUtf8(c.result)) << c.src;
        EXPECT_EQ(rest, textUtf8(c.rest)) << c.src;
    }
    EXPECT_EQ(FormatPhoneNo(textUtf8("0212345678")), textUtf8("02-1234-5678"));
}
