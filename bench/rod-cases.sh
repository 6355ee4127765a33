#!/bin/sh
# N cases of the buried rod for an end-to-end run of the batch mode, varied as bench_batch varies
# them: bench/rod-cases.sh 20000 > rods.json
n=${1:-20000}
awk -v n="$n" 'BEGIN {
    printf "[\n"
    for (i = 0; i < n; ++i)
        printf "%s{\"name\": \"rod %d\", \"calculator\": \"TDVertFm\", \"inputs\": {\"EditRo0\": \"%d\", \"EditDlina\": \"%d,5\", \"EditGlub\": \"0,7\"}}\n",
            (i ? "," : ""), i, 60 + i % 80, 2 + i % 5
    printf "]\n"
}'
