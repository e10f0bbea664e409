// Planted functions for the FunctionSizes guardrail's own test; never compiled.

#include <string>
#include <vector>

#define OPEN_BRACE {
#define CLOSE_BRACE }

namespace planted {

// Not on the allowed list, and over 80 lines: counted as not allowed.
int plantedLongFunction()
{
    int total = 0;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    return total;
}

// Listed at 81 lines and grown since: counted as grown. Braces in literals
// and comments do not end it early.
int listedAndGrown()
{
    int total = 1'000'000;
    const char open = '{';
    const char close = '}';
    const std::string closing = "}}";
    /* } */
    // }
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    return total + open + close + static_cast<int>(closing.size());
}

// Listed at its size: fine.
int listedAtItsSize()
{
    int total = 0;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    return total;
}

// Listed at 100 lines but shorter now: the entry is counted as not true.
int listedButShorter()
{
    int total = 0;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    total += 5;
    total += 6;
    total += 0;
    total += 1;
    total += 2;
    total += 3;
    total += 4;
    return total;
}

// Long, but no function: a table, a raw string and a class with short members.
const std::vector<int> plantedTable = {
    0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0,
    1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1,
    2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0,
};

const char* const plantedSchema = R"schema(
{
    "not": "code",
    "void fake()": {
        "key0": "}",
        "key1": "}",
        "key2": "}",
        "key3": "}",
        "key4": "}",
        "key5": "}",
        "key6": "}",
        "key7": "}",
        "key8": "}",
        "key9": "}",
        "key10": "}",
        "key11": "}",
        "key12": "}",
        "key13": "}",
        "key14": "}",
        "key15": "}",
        "key16": "}",
        "key17": "}",
        "key18": "}",
        "key19": "}",
        "key20": "}",
        "key21": "}",
        "key22": "}",
        "key23": "}",
        "key24": "}",
        "key25": "}",
        "key26": "}",
        "key27": "}",
        "key28": "}",
        "key29": "}",
        "key30": "}",
        "key31": "}",
        "key32": "}",
        "key33": "}",
        "key34": "}",
        "key35": "}",
        "key36": "}",
        "key37": "}",
        "key38": "}",
        "key39": "}",
        "key40": "}",
        "key41": "}",
        "key42": "}",
        "key43": "}",
        "key44": "}",
        "key45": "}",
        "key46": "}",
        "key47": "}",
        "key48": "}",
        "key49": "}",
        "key50": "}",
        "key51": "}",
        "key52": "}",
        "key53": "}",
        "key54": "}",
        "key55": "}",
        "key56": "}",
        "key57": "}",
        "key58": "}",
        "key59": "}",
        "key60": "}",
        "key61": "}",
        "key62": "}",
        "key63": "}",
        "key64": "}",
        "key65": "}",
        "key66": "}",
        "key67": "}",
        "key68": "}",
        "key69": "}",
        "key70": "}",
        "key71": "}",
        "key72": "}",
        "key73": "}",
        "key74": "}",
        "key75": "}",
        "key76": "}",
        "key77": "}",
        "key78": "}",
        "key79": "}",
        "key80": "}"
    }
}
)schema";

enum class PlantedKind {
    kind0,
    kind1,
    kind2,
    kind3,
    kind4,
    kind5,
    kind6,
    kind7,
    kind8,
    kind9,
    kind10,
    kind11,
    kind12,
    kind13,
    kind14,
    kind15,
    kind16,
    kind17,
    kind18,
    kind19,
    kind20,
    kind21,
    kind22,
    kind23,
    kind24,
    kind25,
    kind26,
    kind27,
    kind28,
    kind29,
    kind30,
    kind31,
    kind32,
    kind33,
    kind34,
    kind35,
    kind36,
    kind37,
    kind38,
    kind39,
    kind40,
    kind41,
    kind42,
    kind43,
    kind44,
    kind45,
    kind46,
    kind47,
    kind48,
    kind49,
    kind50,
    kind51,
    kind52,
    kind53,
    kind54,
    kind55,
    kind56,
    kind57,
    kind58,
    kind59,
    kind60,
    kind61,
    kind62,
    kind63,
    kind64,
    kind65,
    kind66,
    kind67,
    kind68,
    kind69,
    kind70,
    kind71,
    kind72,
    kind73,
    kind74,
    kind75,
    kind76,
    kind77,
    kind78,
    kind79,
    kind80,
    kind81,
    kind82,
    kind83,
    kind84,
};

struct Steps {
    // Over 80 lines with its member initializers' braces: counted as not allowed.
    Steps() : first_{1}, second_{2}
    {
        int total = 0;
        total += 0;
        total += 1;
        total += 2;
        total += 3;
        total += 4;
        total += 5;
        total += 6;
        total += 0;
        total += 1;
        total += 2;
        total += 3;
        total += 4;
        total += 5;
        total += 6;
        total += 0;
        total += 1;
        total += 2;
        total += 3;
        total += 4;
        total += 5;
        total += 6;
        total += 0;
        total += 1;
        total += 2;
        total += 3;
        total += 4;
        total += 5;
        total += 6;
        total += 0;
        total += 1;
        total += 2;
        total += 3;
        total += 4;
        total += 5;
        total += 6;
        total += 0;
        total += 1;
        total += 2;
        total += 3;
        total += 4;
        total += 5;
        total += 6;
        total += 0;
        total += 1;
        total += 2;
        total += 3;
        total += 4;
        total += 5;
        total += 6;
        total += 0;
        total += 1;
        total += 2;
        total += 3;
        total += 4;
        total += 5;
        total += 6;
        total += 0;
        total += 1;
        total += 2;
        total += 3;
        total += 4;
        total += 5;
        total += 6;
        total += 0;
        total += 1;
        total += 2;
        total += 3;
        total += 4;
        total += 5;
        total += 6;
        total += 0;
        total += 1;
        total += 2;
        total += 3;
        total += 4;
        total += 5;
        total += 6;
        total += 0;
        total += 1;
        total += 2;
        first_ = total;
    }

    int step0() const { return first_ + 0; }
    int step1() const { return first_ + 1; }
    int step2() const { return first_ + 2; }
    int step3() const { return first_ + 3; }
    int step4() const { return first_ + 4; }
    int step5() const { return first_ + 5; }
    int step6() const { return first_ + 6; }
    int step7() const { return first_ + 7; }
    int step8() const { return first_ + 8; }
    int step9() const { return first_ + 9; }
    int step10() const { return first_ + 10; }
    int step11() const { return first_ + 11; }
    int step12() const { return first_ + 12; }
    int step13() const { return first_ + 13; }
    int step14() const { return first_ + 14; }
    int step15() const { return first_ + 15; }
    int step16() const { return first_ + 16; }
    int step17() const { return first_ + 17; }
    int step18() const { return first_ + 18; }
    int step19() const { return first_ + 19; }
    int step20() const { return first_ + 20; }
    int step21() const { return first_ + 21; }
    int step22() const { return first_ + 22; }
    int step23() const { return first_ + 23; }
    int step24() const { return first_ + 24; }
    int step25() const { return first_ + 25; }
    int step26() const { return first_ + 26; }
    int step27() const { return first_ + 27; }
    int step28() const { return first_ + 28; }
    int step29() const { return first_ + 29; }
    int step30() const { return first_ + 30; }
    int step31() const { return first_ + 31; }
    int step32() const { return first_ + 32; }
    int step33() const { return first_ + 33; }
    int step34() const { return first_ + 34; }
    int step35() const { return first_ + 35; }
    int step36() const { return first_ + 36; }
    int step37() const { return first_ + 37; }
    int step38() const { return first_ + 38; }
    int step39() const { return first_ + 39; }
    int step40() const { return first_ + 40; }
    int step41() const { return first_ + 41; }
    int step42() const { return first_ + 42; }
    int step43() const { return first_ + 43; }
    int step44() const { return first_ + 44; }
    int step45() const { return first_ + 45; }
    int step46() const { return first_ + 46; }
    int step47() const { return first_ + 47; }
    int step48() const { return first_ + 48; }
    int step49() const { return first_ + 49; }
    int step50() const { return first_ + 50; }
    int step51() const { return first_ + 51; }
    int step52() const { return first_ + 52; }
    int step53() const { return first_ + 53; }
    int step54() const { return first_ + 54; }
    int step55() const { return first_ + 55; }
    int step56() const { return first_ + 56; }
    int step57() const { return first_ + 57; }
    int step58() const { return first_ + 58; }
    int step59() const { return first_ + 59; }
    int step60() const { return first_ + 60; }
    int step61() const { return first_ + 61; }
    int step62() const { return first_ + 62; }
    int step63() const { return first_ + 63; }
    int step64() const { return first_ + 64; }
    int step65() const { return first_ + 65; }
    int step66() const { return first_ + 66; }
    int step67() const { return first_ + 67; }
    int step68() const { return first_ + 68; }
    int step69() const { return first_ + 69; }
    int step70() const { return first_ + 70; }
    int step71() const { return first_ + 71; }
    int step72() const { return first_ + 72; }
    int step73() const { return first_ + 73; }
    int step74() const { return first_ + 74; }
    int step75() const { return first_ + 75; }
    int step76() const { return first_ + 76; }
    int step77() const { return first_ + 77; }
    int step78() const { return first_ + 78; }
    int step79() const { return first_ + 79; }
    int step80() const { return first_ + 80; }
    int step81() const { return first_ + 81; }
    int step82() const { return first_ + 82; }
    int step83() const { return first_ + 83; }
    int step84() const { return first_ + 84; }

    int first_;
    int second_;
};

} // namespace planted
